// The trainer's file dialogs: Qt's, with an icon provider that tells files apart by their kind
// alone. Qt's own provider looks a file's type up from its contents (for the type column on the
// window's thread, for icons on the dialog's): a file whose reading waits, such as /proc/kmsg,
// then blocks the window. Nothing here opens a file.
#pragma once

#include <QFileIconProvider>
#include <QString>

class QFileDialog;
class QWidget;

class KindIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;  // "Folder" or "File"
};

// A dialog to open one existing file, or to save one (name: the file proposed), not yet shown.
QFileDialog *makeOpenDialog(QWidget *parent, const QString &caption, const QString &filter);
QFileDialog *makeSaveDialog(
    QWidget *parent, const QString &caption, const QString &name, const QString &filter);

// The file chosen in such a dialog, empty when none is.
QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &filter);
QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &name, const QString &filter);
