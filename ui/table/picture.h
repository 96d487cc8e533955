// The pictures of the program's resources as the window draws them.
#pragma once

#include <QPixmap>

#include "cards.h"
#include "display.h"

struct Resource;

// A picture as the window draws it: the colour of the lower-left pixel is transparent. An empty
// pixmap draws nothing. Sharp is the same picture drawn at twice the size, with a device pixel
// ratio of 2, for screens with more than one device pixel to a pixel; it is empty when no
// screen has that or the picture has no such version.
class QtPicture : public Picture {
public:
    explicit QtPicture(QPixmap pixmap = {}, QPixmap sharp = {})
        : Pixmap(std::move(pixmap)), Sharp(std::move(sharp))
    {
    }
    QPixmap Pixmap;
    QPixmap Sharp;
};

// A 24-bit resource bitmap with the colour of its lower-left pixel left out, and its
// double-size version when a screen has use for it; empty pixmaps for a bitmap that does not
// decode.
QtPicture decodePicture(const Resource &resource);

// The face that the card table holds for a card code 1..52; an empty picture for any other code.
const QtPicture &cardFace(CardCode code);
