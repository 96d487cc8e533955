// The program's embedded resources: 52 card faces "1_01".."4_13" and "HOLD" (device-independent
// bitmaps: 40-byte info header, 89 x 120, 24 bits, bottom-up), the sounds "START_WAV" and
// "TADA_WAV" (RIFF WAVE files, PCM mono 22050 Hz 8 bits) and the icon "MAINICON" (.ico).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct Resource {
    const char *Name;
    const unsigned char *Data;
    std::size_t Size;
};

// The resource of that name, matched without regard to letter case; nullptr when there is none.
const Resource *FindResource(std::string_view name);

// A decoded 24-bit bitmap: rows top-down, 3 bytes a pixel in the order red, green, blue.
struct DibImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;
};

// Decodes an uncompressed 24-bit device-independent bitmap; false when it is not one.
bool DecodeDib(const unsigned char *data, std::size_t size, DibImage &image);
