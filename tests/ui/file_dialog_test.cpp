// The trainer's file dialogs on folders with special files: nothing in them reads a file's
// contents, so a FIFO or a /proc file cannot block the dialog or the window that waits for it.
// On Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "file_dialog.h"

namespace {

// A file's type by its kind alone: Qt's own provider would name a text file's contents
// ("plain text document"), read from the file.
TEST(FileDialog, IconsAndTypesComeFromTheKindOfFileAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile text(folder.filePath("mine.chart"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("high pair\ndiscard everything\n");
    text.close();
    const QString fifo = folder.filePath("pipe.chart");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const KindIconProvider provider;
    const struct {
        QString path, type;
    } cases[] = {
        {text.fileName(), "File"},
        {fifo, "File"},
        {"/proc/self/status", "File"},
        {"/dev/zero", "File"},
        {folder.path(), "Folder"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(provider.type(QFileInfo(c.path)), c.type) << c.path.toStdString();
        provider.icon(QFileInfo(c.path));
    }
}

// A dialog on a folder with a FIFO, then one on /proc, then one on the folder again: each shows
// its files and closes; before, the dialog's threads could stay blocked in a file.
TEST(FileDialog, OpensAndClosesOnFoldersWithSpecialFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.chart")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    for (const QString &where : {folder.path(), QStringLiteral("/proc"), folder.path()}) {
        QFileDialog *dialog =
            makeOpenDialog(nullptr, QStringLiteral("My chart"), QStringLiteral("All files (*)"));
        EXPECT_NE(dynamic_cast<const KindIconProvider *>(dialog->iconProvider()), nullptr);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(where);
        dialog->setViewMode(QFileDialog::Detail);  // the type column too
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::qWait(300);
        dialog->reject();
        delete dialog;
    }
    QFileDialog *save = makeSaveDialog(nullptr, QStringLiteral("Save chart"), QStringLiteral("mine.chart"),
        QStringLiteral("Charts (*.chart)"));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_NE(dynamic_cast<const KindIconProvider *>(save->iconProvider()), nullptr);
    EXPECT_EQ(save->defaultSuffix(), "chart");  // a name typed without an ending gets ".chart"
    delete save;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
