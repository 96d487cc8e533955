// The trainer's file dialogs on folders with special files: nothing in them reads a file's
// contents, so a FIFO or a /proc file cannot block the dialog or the window that waits for it.
// On Qt's offscreen platform; the dialogs that could block run in a child process with a time
// limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// The child of the tests below: a dialog of the kind given ("ours", or "qt" for Qt's own with its
// own icon provider) opened in a folder with FIFOs, then in /proc, then in the folder again, each
// left open a moment in the detail view and closed by a timer of the window's thread. It returns
// only if the window's thread was never blocked.
int dialogsOnSpecialFolders(const QString &kind)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    for (const char *name : {"pipe.chart", "pipe"})
        if (::mkfifo(QFile::encodeName(folder.filePath(name)).constData(), 0600) != 0)
            return 2;
    for (const QString &where : {folder.path(), QStringLiteral("/proc"), folder.path()}) {
        QFileDialog *dialog = kind == QLatin1String("ours")
            ? makeOpenDialog(nullptr, QStringLiteral("My chart"), QStringLiteral("All files (*)"))
            : new QFileDialog(nullptr, QStringLiteral("My chart"), QString(), QStringLiteral("All files (*)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(where);
        dialog->setViewMode(QFileDialog::Detail);
        QTimer::singleShot(1000, dialog, &QDialog::reject);
        dialog->exec();
        delete dialog;
    }
    return 0;
}

// Runs this program again as the child above; false when it runs on past the time limit (it is
// then ended).
bool runDialogs(const QString &kind, QProcess &child, int milliseconds)
{
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dialogs-on-special-folders"), kind});
    if (child.waitForFinished(milliseconds))
        return true;
    child.kill();
    child.waitForFinished();
    return false;
}

// Visiting /proc in a dialog no longer stops the game: Qt's own icon provider looks up the type
// of /proc/kmsg from its contents on the window's thread, and as root that read waits until
// the kernel logs something, so the dialog never closes and the window is frozen. Ours returns.
TEST(FileDialog, ADialogOnProcAndAFolderWithFifosLeavesTheWindowFree)
{
    QProcess child;
    ASSERT_TRUE(runDialogs(QStringLiteral("ours"), child, 30000)) << "the window's thread was blocked";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

// The same with Qt's own dialog and provider: blocked for good where /proc/kmsg can be read (as
// root) and has nothing new to say. Not run by default, as it reads (and so takes) kernel messages;
// run it with --gtest_also_run_disabled_tests to see the hang the test above guards against.
TEST(FileDialog, DISABLED_QtsOwnDialogOnProcBlocksTheWindow)
{
    QProcess child;
    EXPECT_FALSE(runDialogs(QStringLiteral("qt"), child, 15000)) << child.readAll().toStdString();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--dialogs-on-special-folders"))
        return dialogsOnSpecialFolders(QString::fromLocal8Bit(argv[2]));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
