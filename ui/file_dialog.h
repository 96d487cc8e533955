// The trainer's file dialogs: Qt's, with an icon provider that tells files apart by their kind
// alone. Qt's own provider looks a file's type up from its contents, on the dialog's threads:
// a FIFO or a /proc file (/proc/kmsg) then blocks it, and with it the window that waits for the
// dialog to end. Nothing here opens a file.
#pragma once

#include <QAbstractFileIconProvider>
#include <QString>

class QFileDialog;
class QWidget;

class KindIconProvider : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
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
