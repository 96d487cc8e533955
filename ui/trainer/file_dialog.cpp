/*
 * Builds Qt file dialogs that share one icon provider naming entries only as folder or file, plus
 * blocking helpers that return the chosen path. makeDialog sets up what both kinds share, and
 * makeOpenDialog and makeSaveDialog add the mode. chosen runs the dialog modally, takes its first
 * selected file and deletes the dialog.
 */
#include "file_dialog.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QFileInfo>

QIcon KindIconProvider::icon(const QFileInfo &info) const
{
    return icon(info.isDir() ? Folder : File);
}

QString KindIconProvider::type(const QFileInfo &info) const
{
    return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
}

namespace {

QFileDialog *makeDialog(QWidget *parent, const QString &caption, const QString &filter)
{
    static KindIconProvider provider;  // outlives every dialog
    auto *dialog = new QFileDialog(parent, caption, QString(), filter);
    dialog->setIconProvider(&provider);
    // Keeps the dialog from reading folders for custom icons of their own.
    dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    return dialog;
}

QString chosen(QFileDialog *dialog)
{
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // value(0) gives an empty string when nothing is selected, as does a cancel.
    const QString file = accepted ? dialog->selectedFiles().value(0) : QString();
    delete dialog;
    return file;
}

}  // namespace

QFileDialog *makeOpenDialog(QWidget *parent, const QString &caption, const QString &filter)
{
    QFileDialog *dialog = makeDialog(parent, caption, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

QFileDialog *makeSaveDialog(
    QWidget *parent, const QString &caption, const QString &name, const QString &filter)
{
    QFileDialog *dialog = makeDialog(parent, caption, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!name.isEmpty())
        dialog->selectFile(name);
    // A name typed without an ending gets the first one of the filter ("Charts (*.chart)").
    const QRegularExpressionMatch ending = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (ending.hasMatch())
        dialog->setDefaultSuffix(ending.captured(1));
    return dialog;
}

QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &filter)
{
    return chosen(makeOpenDialog(parent, caption, filter));
}

QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &name, const QString &filter)
{
    return chosen(makeSaveDialog(parent, caption, name, filter));
}
