#include "picture.h"

#include <QGuiApplication>
#include <QImage>

#include "resources.h"

namespace {

QPixmap toPixmap(const Resource *resource)
{
    DibImage dib;
    if (!resource || !DecodeDib(resource->Data, resource->Size, dib) || dib.Width <= 0 || dib.Height <= 0)
        return {};
    QImage image(dib.Width, dib.Height, QImage::Format_ARGB32);
    const std::uint8_t *key = &dib.Rgb[std::size_t(dib.Height - 1) * dib.Width * 3];
    for (int y = 0; y < dib.Height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const std::uint8_t *p = &dib.Rgb[std::size_t(y) * dib.Width * 3];
        for (int x = 0; x < dib.Width; ++x, p += 3)
            line[x] = (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) ? 0 : qRgb(p[0], p[1], p[2]);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

QtPicture decodePicture(const Resource &resource)
{
    QPixmap sharp;
    // The application's ratio is the highest of all its screens.
    if (qApp->devicePixelRatio() > 1) {
        sharp = toPixmap(FindDoubleSizePicture(resource.Name));
        sharp.setDevicePixelRatio(2);
    }
    return QtPicture(toPixmap(&resource), sharp);
}

const QtPicture &cardFace(CardCode code)
{
    static const QtPicture none;
    const Picture *face = code >= 1 && code <= 52 ? CardTable[code].Face.get() : nullptr;
    const auto *picture = dynamic_cast<const QtPicture *>(face);
    return picture ? *picture : none;
}
