// The pieces the resource generator produces, each as the exact bytes that get embedded.
#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct Image {
    int Width = 0;
    int Height = 0;
    Bytes Rgb;  // rows top-down, R G B
};

constexpr int CardWidth = 89;
constexpr int CardHeight = 120;

// suit 1..4 (diamonds, hearts, spades, clubs), rank 1..13 (two .. ace).
Image DrawCardFace(int suit, int rank);
Image DrawHoldOverlay();

// A 24-bit bottom-up device-independent bitmap: info header and pixel rows, no file header.
Bytes EncodeDib(const Image &image);
// The 14-byte file header that turns such a bitmap into a .bmp file.
Bytes BmpFileHeader(std::size_t dibSize);

Bytes MakeIcon();       // a .ico file: one 32 x 32 image, 16 colours
Bytes MakeCardSound();  // a .wav file: the click of a card put down
Bytes MakeWinSound();   // a .wav file: a short fanfare
