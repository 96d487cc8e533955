#include "resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int Width = 89;
constexpr int Height = 120;

std::uint32_t U16(const unsigned char *p)
{
    return p[0] | p[1] << 8;
}
std::uint32_t U32(const unsigned char *p)
{
    return U16(p) | U16(p + 2) << 16;
}

std::string FaceName(int suit, int rank)
{
    return std::to_string(suit) + (rank < 10 ? "_0" : "_") + std::to_string(rank);
}

std::vector<std::string> FaceNames()
{
    std::vector<std::string> names;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            names.push_back(FaceName(suit, rank));
    return names;
}

struct Rgb {
    int R, G, B;
    bool operator==(const Rgb &) const = default;
};

constexpr Rgb Lime{0, 255, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb HoldGrey{160, 160, 160};

Rgb At(const DibImage &image, int x, int y)
{
    const std::uint8_t *p = &image.Rgb[(static_cast<std::size_t>(y) * image.Width + x) * 3];
    return {p[0], p[1], p[2]};
}

// The picture a look-up finds by name, decoded; an empty image (and a failure) otherwise.
DibImage Decoded(const Resource *r, const std::string &name)
{
    DibImage image;
    EXPECT_NE(r, nullptr) << name;
    if (r) {
        EXPECT_TRUE(DecodeDib(r->Data, r->Size, image)) << name;
    }
    return image;
}

DibImage Picture(const std::string &name)
{
    return Decoded(FindResource(name), name);
}

bool IsCutCorner(int x, int y)
{
    const int dx = std::min(x, Width - 1 - x), dy = std::min(y, Height - 1 - y);
    return dx + dy <= 1;
}

// ---- The pictures ----

TEST(Pictures, AreBottomUp24BitBitmapsOf89By120WithoutFileHeader)
{
    std::vector<std::string> names = FaceNames();
    names.push_back("HOLD");
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const Resource *r = FindResource(name);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->Size, 32200u);
        const unsigned char *h = r->Data;
        EXPECT_EQ(U32(h), 40u);               // info header size
        EXPECT_EQ(U32(h + 4), 89u);           // width
        EXPECT_EQ(U32(h + 8), 120u);          // height, positive: bottom-up
        EXPECT_EQ(U16(h + 12), 1u);           // planes
        EXPECT_EQ(U16(h + 14), 24u);          // bits per pixel
        EXPECT_EQ(U32(h + 16), 0u);           // uncompressed
        EXPECT_EQ(U32(h + 20), 120u * 268u);  // image size
        EXPECT_EQ(U32(h + 32), 0u);           // no palette
        for (int row = 0; row < Height; ++row)
            EXPECT_EQ(h[40 + row * 268 + 267], 0) << "padding of row " << row;
    }
}

TEST(Pictures, AreAllDifferent)
{
    std::set<std::string> seen;
    auto add = [&](const std::string &name) {
        const DibImage image = Picture(name);
        seen.insert(std::string(reinterpret_cast<const char *>(image.Rgb.data()), image.Rgb.size()));
    };
    for (const std::string &name : FaceNames())
        add(name);
    add("HOLD");
    EXPECT_EQ(seen.size(), 53u);
}

// A face drawn on a grid of scale x scale device pixels a design pixel: lime exactly at the
// cut corners, a black border, white-ish inside with no lime.
void ExpectFaceOutline(const DibImage &face, int scale)
{
    ASSERT_EQ(face.Width, scale * Width);
    ASSERT_EQ(face.Height, scale * Height);
    EXPECT_EQ(At(face, 0, face.Height - 1), Lime);
    for (int y = 0; y < face.Height; ++y)
        for (int x = 0; x < face.Width; ++x) {
            const int sx = x / scale, sy = y / scale;
            const bool edge = sx == 0 || sy == 0 || sx == Width - 1 || sy == Height - 1;
            if (IsCutCorner(sx, sy))
                ASSERT_EQ(At(face, x, y), Lime) << x << "," << y;
            else if (edge)
                ASSERT_EQ(At(face, x, y), Black) << x << "," << y;
            else
                ASSERT_FALSE(At(face, x, y) == Lime) << x << "," << y;
        }
}

TEST(Faces, HaveLimeCutCornersABlackBorderAndNoOtherLime)
{
    for (const std::string &name : FaceNames()) {
        SCOPED_TRACE(name);
        ExpectFaceOutline(Picture(name), 1);
    }
}

TEST(Faces, AreWhiteWithTheRankInTheSuitColourInTheMiddle)
{
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string name = FaceName(suit, rank);
            SCOPED_TRACE(name);
            const DibImage face = Picture(name);
            const bool red = suit <= 2;
            int ink = 0, white = 0;
            for (int y = 30; y < 90; ++y)
                for (int x = 12; x < 77; ++x) {
                    const Rgb p = At(face, x, y);
                    white += p == White;
                    if (p.R + p.G + p.B >= 3 * 128)
                        continue;  // paper or the light edge of a stroke
                    ++ink;
                    if (red)
                        ASSERT_TRUE(p.R >= 180 && p.R - p.G > 100 && p.R - p.B > 100) << x << "," << y;
                    else
                        ASSERT_TRUE(p.R == p.G && p.G == p.B) << x << "," << y;
                }
            EXPECT_GT(ink, 300) << "the rank is drawn large";
            EXPECT_GT(white, 1500) << "on white paper";
        }
}

TEST(Faces, CarryTheSuitSymbolInEachCorner)
{
    for (const std::string &name : FaceNames()) {
        SCOPED_TRACE(name);
        const DibImage face = Picture(name);
        // Each 20 x 22 corner field, less the border, holds a symbol of solid ink.
        for (auto [x0, y0] :
            {std::pair{2, 2}, {Width - 22, 2}, {2, Height - 24}, {Width - 22, Height - 24}}) {
            int ink = 0;
            for (int y = y0; y < y0 + 22; ++y)
                for (int x = x0; x < x0 + 20; ++x)
                    ink += At(face, x, y).G < 60;
            EXPECT_GT(ink, 40) << "corner at " << x0 << "," << y0;
        }
    }
}

// The HOLD overlay drawn on a grid of scale x scale device pixels a design pixel: lime, with the
// letters in grey on every other device pixel.
void ExpectHoldOverlay(const DibImage &hold, int scale)
{
    ASSERT_EQ(hold.Width, scale * Width);
    ASSERT_EQ(hold.Height, scale * Height);
    int grey = 0;
    for (int y = 0; y < hold.Height; ++y)
        for (int x = 0; x < hold.Width; ++x) {
            const Rgb p = At(hold, x, y);
            if (p == Lime)
                continue;
            ASSERT_EQ(p, HoldGrey) << x << "," << y;
            ASSERT_EQ((x + y) % 2, 0) << x << "," << y;
            ++grey;
        }
    EXPECT_GT(grey, scale * scale * 800) << "the word is written large";
}

TEST(HoldOverlay, IsLimeWithGreyLettersOnEveryOtherPixel)
{
    ExpectHoldOverlay(Picture("HOLD"), 1);
}

TEST(HoldOverlay, WordRisesFromLowerLeftToUpperRight)
{
    const DibImage hold = Picture("HOLD");
    double leftSum = 0, rightSum = 0;
    int left = 0, right = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (At(hold, x, y) != HoldGrey)
                continue;
            if (x < Width / 3) {
                leftSum += y;
                ++left;
            } else if (x >= Width - Width / 3) {
                rightSum += y;
                ++right;
            }
        }
    ASSERT_GT(left, 100);
    ASSERT_GT(right, 100);
    EXPECT_GT(leftSum / left - rightSum / right, 30) << "left part lower on the card than the right part";
}

// ---- The sounds ----

struct SoundCase {
    const char *Name;
    std::uint32_t SampleBytes;
};

void PrintTo(const SoundCase &s, std::ostream *os)
{
    *os << s.Name;
}

class Sounds : public testing::TestWithParam<SoundCase> {};

TEST_P(Sounds, AreRiffWavesOf8BitMonoPcmThatStartAndEndSilently)
{
    const Resource *r = FindResource(GetParam().Name);
    ASSERT_NE(r, nullptr);
    const unsigned char *d = r->Data;
    ASSERT_GE(r->Size, 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(d), 4), "RIFF");
    EXPECT_EQ(U32(d + 4), r->Size - 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(d + 8), 4), "WAVE");

    bool haveFormat = false;
    const unsigned char *samples = nullptr;
    std::uint32_t sampleBytes = 0;
    for (std::size_t at = 12; at + 8 <= r->Size;) {
        const std::string id(reinterpret_cast<const char *>(d + at), 4);
        const std::uint32_t size = U32(d + at + 4);
        ASSERT_LE(at + 8 + size, r->Size) << id;
        if (id == "fmt ") {
            ASSERT_GE(size, 16u);
            const unsigned char *f = d + at + 8;
            EXPECT_EQ(U16(f), 1u);          // PCM
            EXPECT_EQ(U16(f + 2), 1u);      // mono
            EXPECT_EQ(U32(f + 4), 22050u);  // samples per second
            EXPECT_EQ(U32(f + 8), 22050u);  // bytes per second
            EXPECT_EQ(U16(f + 12), 1u);     // block align
            EXPECT_EQ(U16(f + 14), 8u);     // bits per sample
            haveFormat = true;
        } else if (id == "data") {
            EXPECT_TRUE(haveFormat) << "format before data";
            samples = d + at + 8;
            sampleBytes = size;
        }
        at += 8 + size + (size & 1);
    }
    ASSERT_NE(samples, nullptr);
    ASSERT_EQ(sampleBytes, GetParam().SampleBytes);

    int low = 255, high = 0;
    for (std::uint32_t i = 0; i < sampleBytes; ++i) {
        low = std::min<int>(low, samples[i]);
        high = std::max<int>(high, samples[i]);
    }
    EXPECT_GT(high - low, 100) << "clearly audible";
    EXPECT_GT(low, 5) << "no clipping";
    EXPECT_LT(high, 250) << "no clipping";
    EXPECT_LE(std::abs(samples[0] - 128), 2) << "no click at the start";
    EXPECT_LE(std::abs(samples[sampleBytes - 1] - 128), 2) << "no click at the end";
}

INSTANTIATE_TEST_SUITE_P(Resources, Sounds,
    testing::Values(SoundCase{"START_WAV", 642}, SoundCase{"TADA_WAV", 11392}),
    [](const auto &info) { return std::string(info.param.Name); });

// ---- The icon ----

TEST(Icon, HoldsOne32By32ImageIn16ColoursWithAMask)
{
    const Resource *r = FindResource("MAINICON");
    ASSERT_NE(r, nullptr);
    const unsigned char *d = r->Data;
    ASSERT_GE(r->Size, 22u);
    EXPECT_EQ(U16(d), 0u);
    EXPECT_EQ(U16(d + 2), 1u);  // icon
    ASSERT_EQ(U16(d + 4), 1u);  // one image
    const unsigned char *entry = d + 6;
    EXPECT_EQ(entry[0], 32);
    EXPECT_EQ(entry[1], 32);
    EXPECT_EQ(entry[2], 16);  // colours
    EXPECT_EQ(U16(entry + 4), 1u);
    EXPECT_EQ(U16(entry + 6), 4u);
    const std::uint32_t bytes = U32(entry + 8), offset = U32(entry + 12);
    constexpr std::uint32_t palette = 16 * 4, colourRows = 32 * 16, maskRows = 32 * 4;
    ASSERT_EQ(bytes, 40 + palette + colourRows + maskRows);
    ASSERT_EQ(offset + bytes, r->Size);

    const unsigned char *h = d + offset;
    EXPECT_EQ(U32(h), 40u);
    EXPECT_EQ(U32(h + 4), 32u);
    EXPECT_EQ(U32(h + 8), 64u);  // colour rows and mask rows
    EXPECT_EQ(U16(h + 12), 1u);
    EXPECT_EQ(U16(h + 14), 4u);
    EXPECT_EQ(U32(h + 16), 0u);
    const std::uint32_t used = U32(h + 32);
    EXPECT_TRUE(used == 0 || used == 16);

    const unsigned char *pixels = h + 40 + palette, *mask = pixels + colourRows;
    std::set<int> coloursShown;
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool transparent = mask[y * 4 + x / 8] >> (7 - x % 8) & 1;
            const int index = pixels[y * 16 + x / 2] >> (x % 2 ? 0 : 4) & 15;
            if (!transparent) {
                ++opaque;
                coloursShown.insert(index);
            }
        }
    EXPECT_GT(opaque, 32 * 32 * 3 / 4) << "a solid motif";
    EXPECT_GE(coloursShown.size(), 6u) << "a picture, not a blot";
}

// ---- Look-up by name ----

struct Lookup {
    const char *Query;
    const char *Found;  // nullptr: no such resource
};

void PrintTo(const Lookup &l, std::ostream *os)
{
    *os << '"' << l.Query << '"';
}

class FindByName : public testing::TestWithParam<Lookup> {};

TEST_P(FindByName, MatchesWithoutRegardToCase)
{
    const Resource *r = FindResource(GetParam().Query);
    if (!GetParam().Found) {
        EXPECT_EQ(r, nullptr);
        return;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->Name, GetParam().Found);
}

INSTANTIATE_TEST_SUITE_P(Resources, FindByName,
    testing::Values(Lookup{"HOLD", "HOLD"}, Lookup{"hold", "HOLD"}, Lookup{"Hold", "HOLD"},
        Lookup{"start_wav", "START_WAV"}, Lookup{"Tada_Wav", "TADA_WAV"}, Lookup{"mainicon", "MAINICON"},
        Lookup{"1_01", "1_01"}, Lookup{"3_10", "3_10"}, Lookup{"3_12", "3_12"}, Lookup{"4_09", "4_09"},
        Lookup{"4_13", "4_13"}, Lookup{"", nullptr}, Lookup{"5_01", nullptr}, Lookup{"1_1", nullptr},
        Lookup{"1_00", nullptr}, Lookup{"4_14", nullptr}, Lookup{"HOLDX", nullptr}, Lookup{"HOL", nullptr},
        Lookup{"START WAV", nullptr}));

TEST(FindByName, KnowsExactlyTheFiftySixResources)
{
    std::set<std::string> names;
    for (const Resource &r : AllResources())
        names.insert(r.Name);
    EXPECT_EQ(names.size(), 56u);
    EXPECT_EQ(AllResources().size(), 56u);
}

TEST(FindByName, FaceNamesFollowSuitAndRank)
{
    // 4_09: clubs (black), rank 9 = the ten, the only rank written with two characters, so its
    // ink spreads widest across the middle.
    auto inkWidth = [](const std::string &name) {
        const DibImage face = Picture(name);
        int first = Width, last = -1;
        for (int x = 12; x < 77; ++x)
            if (At(face, x, 60).G < 60) {
                first = std::min(first, x);
                last = x;
            }
        return last - first;
    };
    for (int rank = 1; rank <= 13; ++rank) {
        if (rank == 9)
            continue;
        EXPECT_GT(inkWidth("4_09"), inkWidth(FaceName(4, rank))) << rank;
    }
    const DibImage tenOfClubs = Picture("4_09");
    EXPECT_EQ(At(tenOfClubs, 44, 60).R, At(tenOfClubs, 44, 60).G) << "black, not red";
}

// ---- DecodeDib ----

// A 2 x 2 bitmap: bottom row blue, green; top row red, white; rows padded to 8 bytes.
std::vector<unsigned char> TinyDib()
{
    std::vector<unsigned char> d(56, 0);
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, 2);
    put32(8, 2);
    d[12] = 1;
    d[14] = 24;
    const unsigned char rows[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    for (int i = 0; i < 16; ++i)
        d[40 + i] = rows[i];
    return d;
}

TEST(DecodeDib, FlipsBottomUpRowsAndSwapsToRgb)
{
    const std::vector<unsigned char> d = TinyDib();
    DibImage image;
    ASSERT_TRUE(DecodeDib(d.data(), d.size(), image));
    ASSERT_EQ(image.Width, 2);
    ASSERT_EQ(image.Height, 2);
    EXPECT_EQ(image.Rgb, (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0}));
}

struct Damage {
    const char *What;
    int Offset;  // byte to change, or -1 to cut the data short
    int Value;   // new byte value, or the size to cut to
};

void PrintTo(const Damage &d, std::ostream *os)
{
    *os << d.What;
}

class DecodeDibRejects : public testing::TestWithParam<Damage> {};

TEST_P(DecodeDibRejects, DataThatIsNotA24BitBitmap)
{
    std::vector<unsigned char> d = TinyDib();
    const Damage damage = GetParam();
    if (damage.Offset < 0)
        d.resize(damage.Value);
    else
        d[damage.Offset] = static_cast<unsigned char>(damage.Value);
    // Copy into a buffer of exactly that size so a read past its end is caught by the sanitizers.
    std::vector<unsigned char> exact(d.begin(), d.end());
    DibImage image;
    image.Width = -7;
    EXPECT_FALSE(DecodeDib(exact.data(), exact.size(), image));
    EXPECT_EQ(image.Width, -7) << "left untouched";
}

INSTANTIATE_TEST_SUITE_P(Resources, DecodeDibRejects,
    testing::Values(Damage{"Empty", -1, 0}, Damage{"HeaderCut", -1, 39}, Damage{"HeaderOnly", -1, 40},
        Damage{"LastByteMissing", -1, 55}, Damage{"CoreHeader", 0, 12}, Damage{"ZeroWidth", 4, 0},
        Damage{"HugeWidth", 7, 0x40}, Damage{"NegativeWidth", 7, 0xFF}, Damage{"ZeroHeight", 8, 0},
        Damage{"TallerThanData", 8, 3}, Damage{"TwoPlanes", 12, 2}, Damage{"EightBits", 14, 8},
        Damage{"ThirtyTwoBits", 14, 32}, Damage{"RunLength", 16, 1}, Damage{"Palette", 32, 4}),
    [](const auto &info) { return std::string(info.param.What); });

TEST(DecodeDib, RejectsNoDataAndTruncatedPictures)
{
    DibImage image;
    EXPECT_FALSE(DecodeDib(nullptr, 0, image));
    const Resource *face = FindResource("2_13");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(DecodeDib(face->Data, face->Size, image));
    const std::vector<unsigned char> cut(face->Data, face->Data + face->Size - 1);
    EXPECT_FALSE(DecodeDib(cut.data(), cut.size(), image));
}

}  // namespace

// ---- The double-size pictures ----

DibImage DoubleSizePicture(const std::string &name)
{
    return Decoded(FindDoubleSizePicture(name), name);
}

std::vector<std::string> PictureNames()
{
    std::vector<std::string> names = FaceNames();
    names.push_back("HOLD");
    return names;
}

TEST(DoubleSizePictures, AreTheFiftyThreePicturesAs178By240BitmapsInTheSameOrder)
{
    const std::vector<std::string> names = PictureNames();
    ASSERT_EQ(AllDoubleSizePictures().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Resource &r = AllDoubleSizePictures()[i];
        SCOPED_TRACE(r.Name);
        EXPECT_EQ(r.Name, names[i]);
        ASSERT_EQ(r.Size, 40u + 240u * 536u);
        const unsigned char *h = r.Data;
        EXPECT_EQ(U32(h), 40u);
        EXPECT_EQ(U32(h + 4), 178u);
        EXPECT_EQ(U32(h + 8), 240u);
        EXPECT_EQ(U16(h + 14), 24u);
        EXPECT_EQ(U32(h + 16), 0u);
        EXPECT_EQ(U32(h + 32), 0u);
    }
}

TEST(DoubleSizePictures, AreFoundByNameWithoutRegardToCaseAndHoldNothingElse)
{
    ASSERT_NE(FindDoubleSizePicture("hold"), nullptr);
    EXPECT_STREQ(FindDoubleSizePicture("hold")->Name, "HOLD");
    ASSERT_NE(FindDoubleSizePicture("4_13"), nullptr);
    EXPECT_STREQ(FindDoubleSizePicture("4_13")->Name, "4_13");
    for (const char *absent : {"START_WAV", "TADA_WAV", "MAINICON", "", "4_14"})
        EXPECT_EQ(FindDoubleSizePicture(absent), nullptr) << absent;
}

TEST(DoubleSizeFaces, HaveTheCutCornersAndBorderOfTheSmallFaceInTwoByTwoBlocks)
{
    for (const std::string &name : FaceNames()) {
        SCOPED_TRACE(name);
        ExpectFaceOutline(DoubleSizePicture(name), 2);
    }
}

// Each 2 x 2 block averaged back to one pixel gives nearly the small face: the same design,
// drawn finer, not another one. A card of another rank or suit differs by far more.
TEST(DoubleSizeFaces, ShrunkToHalfLookLikeTheSmallFace)
{
    auto difference = [](const DibImage &large, const DibImage &small) {
        double sum = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const Rgb s = At(small, x, y);
                const Rgb a = At(large, 2 * x, 2 * y), b = At(large, 2 * x + 1, 2 * y);
                const Rgb c = At(large, 2 * x, 2 * y + 1), d = At(large, 2 * x + 1, 2 * y + 1);
                sum += std::abs((a.R + b.R + c.R + d.R) / 4.0 - s.R)
                    + std::abs((a.G + b.G + c.G + d.G) / 4.0 - s.G)
                    + std::abs((a.B + b.B + c.B + d.B) / 4.0 - s.B);
            }
        return sum / (Width * Height * 3);
    };
    for (const std::string &name : FaceNames()) {
        SCOPED_TRACE(name);
        EXPECT_LT(difference(DoubleSizePicture(name), Picture(name)), 1.0);
    }
    EXPECT_GT(difference(DoubleSizePicture("4_12"), Picture("4_13")), 10.0);
    EXPECT_GT(difference(DoubleSizePicture("2_05"), Picture("3_05")), 10.0);
}

TEST(DoubleSizeHoldOverlay, IsLimeWithGreyLettersOnEveryOtherPixelOfTheFinerGridWhereTheSmallOnesAre)
{
    const DibImage hold = DoubleSizePicture("HOLD"), small = Picture("HOLD");
    ASSERT_NO_FATAL_FAILURE(ExpectHoldOverlay(hold, 2));
    int blocksAgreeing = 0, smallGrey = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (At(small, x, y) != HoldGrey)
                continue;
            ++smallGrey;
            blocksAgreeing +=
                At(hold, 2 * x, 2 * y) == HoldGrey || At(hold, 2 * x + 1, 2 * y + 1) == HoldGrey;
        }
    EXPECT_GT(blocksAgreeing, smallGrey * 9 / 10) << "the letters lie where the small overlay has them";
}
