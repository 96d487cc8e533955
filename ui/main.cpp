#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "poker.h"
#include "resources.h"
#include "windows.h"

namespace {

QIcon programIcon()
{
    QPixmap pixmap;
    if (const Resource *icon = FindResource("MAINICON"))
        pixmap.loadFromData(icon->Data, static_cast<uint>(icon->Size), "ICO");
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zintra");
    QGuiApplication::setDesktopFileName("org.example.zintra");
    QApplication::setWindowIcon(programIcon());
    CreateWindows();
    Form1->show();
    Form1->activateWindow();
    return RunWindows();
}
