#include "encode.h"

void PutInfoHeader(Bytes &out, int width, int height, int bitCount, std::uint32_t imageSize, int colorsUsed)
{
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bitCount));
    Put32(out, 0);  // no compression
    Put32(out, imageSize);
    Put32(out, 0);  // pixels per metre, x and y: unspecified
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(colorsUsed));
    Put32(out, 0);  // all colours important
}

Bytes EncodeDib(const Image &image)
{
    const int stride = (image.Width * 3 + 3) / 4 * 4;
    Bytes out;
    PutInfoHeader(out, image.Width, image.Height, 24, static_cast<std::uint32_t>(stride * image.Height), 0);
    for (int y = image.Height - 1; y >= 0; --y) {
        const std::uint8_t *row = &image.Rgb[static_cast<std::size_t>(y) * image.Width * 3];
        for (int x = 0; x < image.Width; ++x) {
            out.push_back(row[3 * x + 2]);
            out.push_back(row[3 * x + 1]);
            out.push_back(row[3 * x]);
        }
        out.insert(out.end(), stride - image.Width * 3, 0);
    }
    return out;
}

Bytes BmpFileHeader(std::size_t dibSize)
{
    Bytes out;
    PutTag(out, "BM");
    Put32(out, static_cast<std::uint32_t>(14 + dibSize));
    Put32(out, 0);
    Put32(out, 14 + 40);  // the pixels follow the info header directly (no palette)
    return out;
}
