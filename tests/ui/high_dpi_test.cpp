// At a scale factor of 2: the pictures as the window draws them, where the colour of a bitmap's
// lower-left pixel is its transparency key, at both sizes; and the main window, whose card faces
// and HOLD overlay come from the double-size pictures, pixel for pixel, instead of being
// enlarged from the small ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "cards.h"
#include "controls.h"
#include "game.h"
#include "picture.h"
#include "poker.h"
#include "resources.h"
#include "windows.h"

namespace {

constexpr QRgb Lime = 0xFF00FF00;

// A picture as the resources hold it, lime included; a null image when there is none.
QImage Bitmap(const Resource *r)
{
    DibImage dib;
    if (!r || !DecodeDib(r->Data, r->Size, dib))
        return {};
    QImage image(dib.Width, dib.Height, QImage::Format_RGB32);
    for (int y = 0; y < dib.Height; ++y)
        for (int x = 0; x < dib.Width; ++x) {
            const std::uint8_t *p = &dib.Rgb[(static_cast<std::size_t>(y) * dib.Width + x) * 3];
            image.setPixel(x, y, qRgb(p[0], p[1], p[2]));
        }
    return image;
}

QImage DoubleSize(const std::string &name)
{
    return Bitmap(FindDoubleSizePicture(name));
}

// ---- The pictures as the window draws them ----

struct Keyed {
    int transparent = 0;  // pixels of the key colour, see-through
    int wrong = 0;        // pixels that differ from the bitmap otherwise
};

// Compares a decoded pixmap with its bitmap pixel by pixel: the pixels of the key colour must
// be fully transparent, all others opaque in the bitmap's own colour.
Keyed CompareWithBitmap(const QPixmap &pixmap, const QImage &bitmap, QRgb key)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(bitmap.isNull());
    EXPECT_EQ(image.size(), bitmap.size());
    if (bitmap.isNull() || image.size() != bitmap.size())
        return {-1, -1};
    Keyed keyed;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb drawn = bitmap.pixel(x, y), shown = image.pixel(x, y);
            if (drawn == key) {
                ++keyed.transparent;
                keyed.wrong += qAlpha(shown) != 0;
            } else {
                keyed.wrong += shown != drawn;
            }
        }
    return keyed;
}

TEST(Pictures, LimeIsSeeThroughOnTheFacesAndTheHoldOverlayAtBothSizes)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    const struct {
        const char *name;
        int cutCornerPixels;  // the face's transparent corners; -1: not counted
    } cases[] = {{"1_01", 12}, {"3_10", 12}, {"4_13", 12}, {"HOLD", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QtPicture picture = decodePicture(*FindResource(c.name));
        EXPECT_EQ(picture.Pixmap.devicePixelRatio(), 1.0);
        EXPECT_EQ(picture.Sharp.devicePixelRatio(), 2.0);
        const Keyed small = CompareWithBitmap(picture.Pixmap, Bitmap(FindResource(c.name)), Lime);
        const Keyed sharp = CompareWithBitmap(picture.Sharp, DoubleSize(c.name), Lime);
        EXPECT_EQ(small.wrong, 0);
        EXPECT_EQ(sharp.wrong, 0);
        if (c.cutCornerPixels >= 0) {
            EXPECT_EQ(small.transparent, c.cutCornerPixels);
            EXPECT_EQ(sharp.transparent, 4 * c.cutCornerPixels);
        } else {
            EXPECT_GT(small.transparent, 89 * 120 / 2) << "the overlay is mostly see-through";
        }
    }
}

// A 2 x 2 bitmap, rows bottom-up padded to 8 bytes: bottom row blue, lime; top row red, blue.
std::vector<unsigned char> BlueKeyedBitmap()
{
    std::vector<unsigned char> d(56, 0);
    const unsigned char header[] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24};
    std::copy(std::begin(header), std::end(header), d.begin());
    // Pixels in blue, green, red order.
    const unsigned char rows[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0};
    std::copy(std::begin(rows), std::end(rows), d.begin() + 40);
    return d;
}

TEST(Pictures, TheKeyIsTheLowerLeftPixelsColourNotLime)
{
    const std::vector<unsigned char> data = BlueKeyedBitmap();
    const QtPicture picture = decodePicture(Resource{"NOT_A_RESOURCE", data.data(), data.size()});
    EXPECT_TRUE(picture.Sharp.isNull()) << "no double-size version of that name";
    const QImage image = picture.Pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));  // red, top left
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);              // blue: the key
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 0);              // blue, the lower-left pixel itself
    EXPECT_EQ(image.pixel(1, 1), qRgba(0, 255, 0, 255));  // lime is opaque here
}

TEST(Pictures, ABitmapThatDoesNotDecodeDrawsNothing)
{
    std::vector<unsigned char> data = BlueKeyedBitmap();
    data[14] = 8;  // eight bits a pixel
    const QtPicture picture = decodePicture(Resource{"NOT_A_RESOURCE", data.data(), data.size()});
    EXPECT_TRUE(picture.Pixmap.isNull());
    EXPECT_TRUE(picture.Sharp.isNull());
}

// ---- The main window ----

// Pixels where the picture is not lime but the widget shows something else.
int Mismatches(QWidget *widget, const QImage &picture)
{
    const QPixmap shown = widget->grab();
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    const QImage image = shown.toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.size(), picture.size());
    if (image.size() != picture.size())
        return -1;
    int mismatches = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != Lime && picture.pixel(x, y) != image.pixel(x, y))
                ++mismatches;
    return mismatches;
}

TEST(HighDpi, CardsAndHoldOverlaysShowTheirDoubleSizePictures)
{
    ASSERT_TRUE(CreateWindowsOnce());
    ASSERT_EQ(Form1->Image1->devicePixelRatioF(), 2.0);
    GameState.RevealDelay = 0;
    QTest::mouseClick(Form1->Button7, Qt::LeftButton);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    ASSERT_EQ(GameState.CardsDealt, 1);

    TImage *const cards[] = {Form1->Image1, Form1->Image2, Form1->Image3, Form1->Image4, Form1->Image5};
    for (int k = 1; k <= 5; ++k) {
        const TCard &card = CardTable[Hand[k]];
        const std::string name = CardResourceName(card.Suit, card.Rank);
        SCOPED_TRACE(name);
        EXPECT_EQ(cards[k - 1]->size(), QSize(89, 120)) << "the same size on screen";
        EXPECT_EQ(Mismatches(cards[k - 1], DoubleSize(name)), 0);
    }

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_TRUE(Form1->Image6->isVisible());
    EXPECT_EQ(Mismatches(Form1->Image6, DoubleSize("HOLD")), 0);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
