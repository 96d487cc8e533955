// Writes the program's icon as a PNG for the desktop's application menus.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include "resources.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QImage icon;
    if (const Resource *resource = FindResource("MAINICON"))
        icon.loadFromData(resource->Data, static_cast<int>(resource->Size), "ICO");
    if (icon.isNull()) {
        // Without the icon resource: a plain green card table, so the install still has an icon.
        icon = QImage(32, 32, QImage::Format_ARGB32);
        icon.fill(QColor(0, 128, 0));
    }
    return icon.save(argv[1], "PNG") ? 0 : 1;
}
