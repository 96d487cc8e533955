// Lays out the embedded pictures on a green table, as the game shows them (lime transparent):
// the 52 faces by suit, then the HOLD overlay alone and over two faces, then the icon as Qt's
// ico reader decodes it, at its own size and four times enlarged.
//
//   contact_sheet OUT.png [ZOOM]
#include "resources.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <string>

namespace {

constexpr int Gap = 8;
const QColor Table(0, 128, 0);

bool DrawPicture(QImage &sheet, const char *name, int left, int top)
{
    const Resource *r = FindResource(name);
    DibImage dib;
    if (!r || !DecodeDib(r->Data, r->Size, dib))
        return false;
    for (int y = 0; y < dib.Height; ++y)
        for (int x = 0; x < dib.Width; ++x) {
            const std::uint8_t *p = &dib.Rgb[(static_cast<std::size_t>(y) * dib.Width + x) * 3];
            if (p[0] == 0 && p[1] == 255 && p[2] == 0)
                continue;
            sheet.setPixelColor(left + x, top + y, QColor(p[0], p[1], p[2]));
        }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png [ZOOM]\n");
        return 2;
    }
    const int zoom = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const int cw = 89, ch = 120;
    QImage sheet(Gap + 13 * (cw + Gap), Gap + 5 * (ch + Gap), QImage::Format_RGB32);
    sheet.fill(Table);
    bool ok = true;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string name = std::to_string(suit) + (rank < 10 ? "_0" : "_") + std::to_string(rank);
            ok &= DrawPicture(
                sheet, name.c_str(), Gap + (rank - 1) * (cw + Gap), Gap + (suit - 1) * (ch + Gap));
        }
    const int top = Gap + 4 * (ch + Gap);
    ok &= DrawPicture(sheet, "HOLD", Gap, top);
    const char *held[] = {"3_13", "2_10", "1_11", "4_05"};
    for (int i = 0; i < 4; ++i) {
        ok &= DrawPicture(sheet, held[i], Gap + (i + 1) * (cw + Gap), top);
        ok &= DrawPicture(sheet, "HOLD", Gap + (i + 1) * (cw + Gap), top);
    }

    const Resource *icon = FindResource("MAINICON");
    QImage iconImage;
    if (icon)
        iconImage.loadFromData(icon->Data, static_cast<int>(icon->Size), "ICO");
    if (iconImage.isNull() || iconImage.size() != QSize(32, 32)) {
        std::fprintf(stderr, "contact_sheet: Qt cannot read the icon\n");
        return 1;
    }
    {
        QPainter painter(&sheet);
        const int x = Gap + 5 * (cw + Gap);
        painter.drawImage(x, top, iconImage);
        painter.drawImage(QRect(x + 32 + Gap, top, 128, 128), iconImage);
        painter.fillRect(x + 32 + 2 * Gap + 128, top, 32 + 2 * Gap, 32 + 2 * Gap, QColor(32, 32, 40));
        painter.drawImage(x + 32 + 3 * Gap + 128, top + Gap, iconImage);
    }
    if (zoom > 1)
        sheet = sheet.scaled(sheet.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!ok || !sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "contact_sheet: cannot draw or save the sheet\n");
        return 1;
    }
    return 0;
}
