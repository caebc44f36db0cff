/*
 * Checks colour rules, embedded bitmaps, glyphs, icons and the BMP codec pixel by pixel, without
 * building a window. Tables of fixed values pin down the rule functions, and the embedded spectrum
 * and wheel are then compared with those rules over their whole area, so a wrong rule and a wrong
 * bitmap fail in different tests. The codec is tested with small generated pictures: what it
 * writes must be readable by itself and by Qt, and files damaged through the byte helpers must be
 * refused. The tests share no state and can run in any order.
 */
#include "res/BmpCodec.h"
#include "tests/support/ColourText.h"
#include "res/ColourWheelRule.h"
#include "res/Pictures.h"
#include "res/SpectrumRule.h"
#include "colour/WebPalette.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <vector>

using PictureSource = Picture (*)();
using ColourRule = TColor (*)(int x, int y);
using Bytes = std::vector<unsigned char>;

// Table columns keep their values in a QVariant, which needs these types registered. The macro has
// to stand outside any namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(PictureSource)
Q_DECLARE_METATYPE(ColourRule)
Q_DECLARE_METATYPE(BmpPixelFormat)
Q_DECLARE_METATYPE(Bytes)

namespace {

constexpr TColor kSilver = RGB(192, 192, 192);
constexpr TColor kYellow = RGB(255, 255, 0);
constexpr TColor kNavy = RGB(0, 0, 128);
constexpr TColor kBlue = RGB(0, 0, 255);

// A picture whose every pixel differs in each channel from its neighbours, so
// swapped channels, flipped rows and shifted columns all show.
Picture distinctPixels(int width, int height)
{
    Picture picture = Picture::filled(width, height, clBlack);
    // Meant for small sizes, where the channels stay within 0 to 255. In a 5 by 3 picture the last
    // pixel (4, 2) gets red 10 + 80 + 2 = 92, green 100 + 60 = 160 and blue 250 - 28 - 22 = 200,
    // while row 6 would already ask for a green of 280.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, RGB(10 + x * 20 + y, 100 + y * 30, 250 - x * 7 - y * 11));
    }
    return picture;
}

// Reads four bytes, lowest first, as BMP stores numbers. The offset is not checked, so all four
// must lie inside the data.
std::uint32_t fieldU32(const Bytes& bytes, std::size_t offset)
{
    // Bytes are promoted to int before shifting. The top byte is made unsigned first, because 0x80
    // or more shifted by 24 would not fit a signed int; the lower three always fit.
    return static_cast<std::uint32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16)
        | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// The two-byte counterpart, with the same order and the same need for a valid offset: 18 00 in
// hexadecimal reads as 24.
std::uint16_t fieldU16(const Bytes& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Overwrites four bytes in place and never changes the length. The data is taken by value, so the
// caller's valid file stays intact and calls can be nested to damage two fields. The lowest byte
// goes first: 1000 is written as E8 03 00 00.
Bytes withU32(Bytes bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
}

// The two-byte counterpart of withU32. For the signature, 0x4142 is stored as 42 41, the letters
// BA, so just the second letter is wrong.
Bytes withU16(Bytes bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<unsigned char>(value);
    bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
    return bytes;
}

// Cuts the end off a copy. The size must not exceed the original, as resize would then add zero
// bytes instead.
Bytes truncated(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Header field offsets of a bitmap with the 40-byte information header.
constexpr std::size_t kSignatureAt = 0;
constexpr std::size_t kPixelDataOffsetAt = 10;
// The file header takes 14 bytes, so the information header follows here and begins with its own
// size.
constexpr std::size_t kInfoHeaderSizeAt = 14;
constexpr std::size_t kWidthAt = 18;
// A signed field: its sign tells the row order, positive for bottom-up.
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kPlanesAt = 26;
constexpr std::size_t kBitsPerPixelAt = 28;
constexpr std::size_t kCompressionAt = 30;
// 14 bytes of file header and 40 of information header. Without a colour table the pixel data can
// start right here.
constexpr std::size_t kHeadersSize = 54;

// The mask has one entry per pixel, row after row from the top, and true means transparent. In an
// icon 32 wide, (16, 15) is entry 15 * 32 + 16 = 496. The point must lie inside the icon.
bool isTransparentInIcon(const Icon& icon, int x, int y)
{
    return icon.mask[static_cast<std::size_t>(y) * icon.image.width + x];
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void spectrumRule_data();
    void spectrumRule();
    void colourWheelRule_data();
    void colourWheelRule();
    void colourWheelDisc_data();
    void colourWheelDisc();
    void colourWheelChannelsStayBetweenFloorAndFull();
    void embeddedPicturesFollowTheirRules_data();
    void embeddedPicturesFollowTheirRules();
    void bmpRoundTrip_data();
    void bmpRoundTrip();
    void bmpRejectsMalformedData_data();
    void bmpRejectsMalformedData();
    void glyphPixels_data();
    void glyphPixels();
    void windowIconPixels_data();
    void windowIconPixels();
    void windowIconMarginsAreTransparent();
    void windowIconLargeIsTheSightScaledByFour();
    void webPaletteColour_data();
    void webPaletteColour();
};

// The values fit a blend of the corner colours in linear light with a gamma of 2.2. Red weighs (1
// - u) * (1 - v), green u * (1 - v) and blue u * v, where u = x / 221 and v = y / 154; black takes
// the remaining share.
void TestPictures::spectrumRule_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<TColor>("expected");

    QTest::newRow("top-left corner is red") << 0 << 0 << RGB(255, 0, 0);
    QTest::newRow("top-right corner is green") << 221 << 0 << RGB(0, 255, 0);
    QTest::newRow("bottom-right corner is blue") << 221 << 154 << RGB(0, 0, 255);
    QTest::newRow("bottom-left corner is black") << 0 << 154 << RGB(0, 0, 0);
    // Each colour has about a quarter of the light here, and 255 * 0.25^(1 / 2.2) is 136.
    // Averaging the stored values directly would give about 64.
    QTest::newRow("centre is a light grey from the linear-light blend") << 111 << 77 << RGB(136, 136, 136);
    // Half of the light each from red and green gives 186, where a direct average would give about
    // 128.
    QTest::newRow("middle of the top edge") << 110 << 0 << RGB(186, 186, 0);
    QTest::newRow("middle of the right edge") << 221 << 77 << RGB(0, 186, 186);
    QTest::newRow("upper left quarter") << 55 << 38 << RGB(197, 119, 72);
    QTest::newRow("lower right quarter") << 166 << 116 << RGB(72, 119, 197);
}

void TestPictures::spectrumRule()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(TColor, expected);
    QCOMPARE(rgbText(spectrumColour(x, y)), rgbText(expected));
}

void TestPictures::colourWheelRule_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<TColor>("expected");

    // The centre lies at (100, 100) and the radius is 100. Outwards the weakest channel falls from
    // 255 to 6, and the hue turns anticlockwise from red at the right.
    QTest::newRow("centre is white") << 100 << 100 << RGB(255, 255, 255);
    QTest::newRow("right rim is red with a floor of 6") << 200 << 100 << RGB(255, 6, 6);
    QTest::newRow("top rim lies between yellow and green") << 100 << 0 << RGB(130, 255, 6);
    QTest::newRow("left rim is cyan") << 0 << 100 << RGB(6, 255, 255);
    QTest::newRow("bottom rim lies between blue and magenta") << 100 << 200 << RGB(130, 6, 255);
    QTest::newRow("halfway right is half faded red") << 150 << 100 << RGB(255, 130, 130);
    // Half the radius leaves the weakest channel, blue, at 130. Straight up the hue is midway
    // between yellow and green, so red lies halfway between 130 and 255, at 192.
    QTest::newRow("halfway up is half faded yellow-green") << 100 << 50 << RGB(192, 255, 130);
    // About 99 pixels from the centre, so the weakest channel has come down to 8 and not quite to
    // 6.
    QTest::newRow("near the rim down and left") << 30 << 170 << RGB(8, 69, 255);
    QTest::newRow("bottom-left corner is background") << 0 << 200 << kColourWheelBackground;
    QTest::newRow("top-right corner is background") << 201 << 0 << kColourWheelBackground;
    // Column 201 is 101 pixels from the centre, so the disc does not reach it even in the middle
    // row.
    QTest::newRow("column 201 at the centre row is background") << 201 << 100 << kColourWheelBackground;
    QTest::newRow("column 201 at the bottom row is background") << 201 << 200 << kColourWheelBackground;
}

void TestPictures::colourWheelRule()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(TColor, expected);
    QCOMPARE(rgbText(colourWheelColour(x, y)), rgbText(expected));
}

void TestPictures::colourWheelDisc_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("onDisc");

    QTest::newRow("centre") << 100 << 100 << true;
    QTest::newRow("disc reaches column 0") << 0 << 100 << true;
    QTest::newRow("disc reaches column 200") << 200 << 100 << true;
    QTest::newRow("disc reaches row 0") << 100 << 0 << true;
    QTest::newRow("disc reaches row 200") << 100 << 200 << true;
    // From the centre this is 8 across and 100 up: 64 + 10000 = 10064. With the row for 10081 it
    // brackets the edge, which lies slightly beyond 100 squared.
    QTest::newRow("squared distance 10064 is inside") << 92 << 0 << true;
    QTest::newRow("squared distance 10064 on the left is inside") << 0 << 108 << true;
    QTest::newRow("squared distance 10081 is outside") << 0 << 109 << false;
    // 71 across and 71 up give 5041 + 5041 = 10082, so the edge is tested on a diagonal as well as
    // near the axes.
    QTest::newRow("diagonal just beyond the radius is outside") << 171 << 29 << false;
    QTest::newRow("column 201 is outside") << 201 << 100 << false;
    QTest::newRow("corner is outside") << 0 << 0 << false;
}

// Off the disc the wheel is exactly the background; on it the strongest
// channel is always full, so no disc pixel can be taken for background.
void TestPictures::colourWheelDisc()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, onDisc);

    // The disc test and the colour rule are separate functions that have to agree, so both are
    // checked at the same point. The background's strongest channel is 192, which keeps it apart
    // from the 255 required on the disc.
    QCOMPARE(isOnColourWheelDisc(x, y), onDisc);
    const TColor colour = colourWheelColour(x, y);
    if (onDisc)
        QCOMPARE(std::max({GetRValue(colour), GetGValue(colour), GetBValue(colour)}), 255);
    else
        QCOMPARE(rgbText(colour), rgbText(kColourWheelBackground));
}

// Covers the entire disc where the tables above take samples. It stops at the first bad pixel and
// reports its place and colour, since a bare comparison would not say where it failed.
void TestPictures::colourWheelChannelsStayBetweenFloorAndFull()
{
    for (int y = 0; y < kColourWheelHeight; ++y) {
        for (int x = 0; x < kColourWheelWidth; ++x) {
            if (!isOnColourWheelDisc(x, y))
                continue;
            const TColor colour = colourWheelColour(x, y);
            const int weakest = std::min({GetRValue(colour), GetGValue(colour), GetBValue(colour)});
            const int strongest = std::max({GetRValue(colour), GetGValue(colour), GetBValue(colour)});
            if (weakest < 6 || strongest != 255)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(rgbText(colour))));
        }
    }
}

void TestPictures::embeddedPicturesFollowTheirRules_data()
{
    QTest::addColumn<PictureSource>("source");
    QTest::addColumn<ColourRule>("rule");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // The braces turn each function into the exact pointer type of its column. Qt Test checks the
    // type of streamed values when the table is filled, so another type would stop the test there.
    QTest::newRow("spectrum") << PictureSource{spectrumPicture} << ColourRule{spectrumColour}
                              << kSpectrumWidth << kSpectrumHeight;
    QTest::newRow("colour wheel") << PictureSource{colourWheelPicture} << ColourRule{colourWheelColour}
                                  << kColourWheelWidth << kColourWheelHeight;
}

// The checked-in bitmaps are what make_pictures makes: every pixel by the rule.
void TestPictures::embeddedPicturesFollowTheirRules()
{
    QFETCH(PictureSource, source);
    QFETCH(ColourRule, rule);
    QFETCH(int, width);
    QFETCH(int, height);

    const Picture picture = source();
    // The sizes are settled before the loops, which run to the expected size and would otherwise
    // read outside a smaller picture.
    QCOMPARE(picture.width, width);
    QCOMPARE(picture.height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A plain comparison, with text built just for a failure, because the spectrum alone
            // has 222 * 155 = 34410 pixels.
            if (picture.pixel(x, y) != rule(x, y)) {
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, the rule gives %4")
                                     .arg(x).arg(y).arg(rgbText(picture.pixel(x, y)), rgbText(rule(x, y)))));
            }
        }
    }
}

void TestPictures::bmpRoundTrip_data()
{
    QTest::addColumn<BmpPixelFormat>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // Rows are padded to a multiple of 4 bytes. At 24 bits a width of 1 takes 3 bytes and is
    // padded to 4, a width of 5 takes 15 and is padded to 16, and a width of 4 takes 12 and needs
    // none. At 32 bits rows are aligned at any width.
    QTest::newRow("24 bits, one pixel, rows padded") << BmpPixelFormat::Bits24 << 1 << 1;
    QTest::newRow("24 bits, odd width, rows padded") << BmpPixelFormat::Bits24 << 5 << 3;
    QTest::newRow("24 bits, rows already aligned") << BmpPixelFormat::Bits24 << 4 << 2;
    QTest::newRow("32 bits, one pixel") << BmpPixelFormat::Bits32 << 1 << 1;
    QTest::newRow("32 bits, odd width") << BmpPixelFormat::Bits32 << 5 << 3;
}

// Besides reading back its own output, the codec must write what another BMP
// reader sees the same way, or a fault made twice would cancel out.
void TestPictures::bmpRoundTrip()
{
    QFETCH(BmpPixelFormat, format);
    QFETCH(int, width);
    QFETCH(int, height);

    const Picture picture = distinctPixels(width, height);
    const Bytes bytes = encodeBmp(picture, format);

    const std::optional<Picture> decoded = decodeBmp(bytes);
    // QVERIFY leaves the test when it fails, so the optional is not dereferenced while empty.
    QVERIFY(decoded.has_value());
    QVERIFY(*decoded == picture);

    // The values of the enumeration are the bit counts themselves, so they can be compared with
    // the header field.
    const int bitsPerPixel = static_cast<int>(format);
    QCOMPARE(fieldU32(bytes, kInfoHeaderSizeAt), 40u);
    QCOMPARE(int{fieldU16(bytes, kBitsPerPixelAt)}, bitsPerPixel);
    QCOMPARE(fieldU32(bytes, kCompressionAt), 0u);
    QCOMPARE(static_cast<std::int32_t>(fieldU32(bytes, kHeightAt)), height); // positive: bottom-up
    // The fourth byte of a 32-bit pixel carries no colour and must be written as 0. The first one
    // is at 54 + 3 = 57, and the others follow every 4 bytes.
    if (format == BmpPixelFormat::Bits32) {
        for (std::size_t at = kHeadersSize + 3; at < bytes.size(); at += 4)
            QCOMPARE(int{bytes[at]}, 0);
    }

    // The format is named, so Qt does not have to detect it. Data Qt cannot read gives a null
    // image, which the size check below catches before any pixel is read.
    const QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    QCOMPARE(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = image.pixel(x, y);
            QCOMPARE(rgbText(RGB(qRed(rgb), qGreen(rgb), qBlue(rgb))), rgbText(picture.pixel(x, y)));
        }
    }
}

void TestPictures::bmpRejectsMalformedData_data()
{
    QTest::addColumn<Bytes>("bytes");

    // Five pixels a row: padded to 16 bytes at 24 bits, 20 at 32, so the two
    // formats need different lengths.
    const Bytes valid = encodeBmp(distinctPixels(5, 3), BmpPixelFormat::Bits24);
    // The undamaged file must decode, or the rows below could be refused for a reason other than
    // the damage they describe.
    QVERIFY(decodeBmp(valid).has_value());

    QTest::newRow("empty") << Bytes{};
    QTest::newRow("shorter than the headers") << truncated(valid, kHeadersSize - 1);
    QTest::newRow("headers only") << truncated(valid, kHeadersSize);
    // The full file has 54 + 3 * 16 = 102 bytes, so this one lacks a single byte.
    QTest::newRow("last row cut short") << truncated(valid, valid.size() - 1);
    QTest::newRow("no BM signature") << withU16(valid, kSignatureAt, 0x4142);
    QTest::newRow("info header shorter than 40 bytes") << withU32(valid, kInfoHeaderSizeAt, 12);
    // The header would end at 14 + 1000 = 1014, far beyond the pixel data that starts at 54.
    QTest::newRow("info header reaching past the pixel data") << withU32(valid, kInfoHeaderSizeAt, 1000);
    QTest::newRow("zero planes") << withU16(valid, kPlanesAt, 0);
    QTest::newRow("8 bits per pixel") << withU16(valid, kBitsPerPixelAt, 8);
    QTest::newRow("16 bits per pixel") << withU16(valid, kBitsPerPixelAt, 16);
    // Three rows of 20 bytes need 60, and the file holds 48 bytes of pixels.
    QTest::newRow("32 bits per pixel in a 24-bit file's length") << withU16(valid, kBitsPerPixelAt, 32);
    QTest::newRow("run-length compressed") << withU32(valid, kCompressionAt, 1);
    QTest::newRow("bit fields") << withU32(valid, kCompressionAt, 3);
    QTest::newRow("zero width") << withU32(valid, kWidthAt, 0);
    QTest::newRow("zero height") << withU32(valid, kHeightAt, 0);
    // The cast stores the two's complement bits, which read back as -3 in a signed field.
    QTest::newRow("negative width") << withU32(valid, kWidthAt, static_cast<std::uint32_t>(-3));
    // BMP allows a negative height for rows stored from the top, but this decoder refuses it. Two
    // rows need less data than the file holds, so the refusal has to come from the sign and not
    // from the length.
    QTest::newRow("top-down rows") << withU32(valid, kHeightAt, static_cast<std::uint32_t>(-2));
    // This value has no positive counterpart in 32 bits, so a decoder that simply negates the
    // height would overflow.
    QTest::newRow("most negative height") << withU32(valid, kHeightAt, 0x80000000u);
    QTest::newRow("width larger than the data") << withU32(valid, kWidthAt, 1000);
    QTest::newRow("height larger than the data") << withU32(valid, kHeightAt, 1000);
    // The product is 2 to the power of 60. In 32-bit arithmetic it would wrap to 0, and a length
    // check based on that would let the file through.
    QTest::newRow("sizes that overflow when multiplied")
        << withU32(withU32(valid, kWidthAt, 0x40000000u), kHeightAt, 0x40000000u);
    QTest::newRow("pixel data offset past the end")
        << withU32(valid, kPixelDataOffsetAt, static_cast<std::uint32_t>(valid.size() + 1));
    // Starting at 58 leaves 44 bytes where 48 are needed, although the offset itself lies inside
    // the file.
    QTest::newRow("pixel data offset near the end") << withU32(valid, kPixelDataOffsetAt, kHeadersSize + 4);
    // Byte 20 belongs to the information header, so header fields would be read as colours.
    QTest::newRow("pixel data offset inside the headers") << withU32(valid, kPixelDataOffsetAt, 20);
    // Added in 32 bits, this offset and the 48 bytes of pixels would wrap to 47 and seem to fit
    // the file.
    QTest::newRow("pixel data offset at 4 GiB") << withU32(valid, kPixelDataOffsetAt, 0xFFFFFFFFu);
}

// The data is copied to an exactly sized buffer so that a read past its end
// shows under the address sanitizer.
void TestPictures::bmpRejectsMalformedData()
{
    QFETCH(Bytes, bytes);
    QVERIFY(!decodeBmp(bytes).has_value());
}

void TestPictures::glyphPixels_data()
{
    QTest::addColumn<PictureSource>("glyph");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<TColor>("expected");

    // Named with the exact column type, because streaming the bare functions would not give a
    // PictureSource.
    const PictureSource copy = copyGlyph;
    const PictureSource crosshair = crosshairGlyph;

    QTest::newRow("copy: bottom-left, the transparent colour, is silver") << copy << 0 << 14 << kSilver;
    QTest::newRow("copy: row 0 is silver") << copy << 7 << 0 << kSilver;
    QTest::newRow("copy: back sheet's black outline starts at (0, 1)") << copy << 0 << 1 << clBlack;
    QTest::newRow("copy: back sheet is white inside") << copy << 1 << 2 << clWhite;
    QTest::newRow("copy: back sheet's first text line") << copy << 2 << 4 << clBlack;
    QTest::newRow("copy: back sheet's folded corner is background") << copy << 8 << 1 << kSilver;
    QTest::newRow("copy: front sheet's navy outline starts at (6, 4)") << copy << 6 << 4 << kNavy;
    // (8, 8) lies within the front sheet, whose outline starts at (6, 4), so its white has to win
    // over whatever the back sheet has there.
    QTest::newRow("copy: front sheet covers the back sheet's edge") << copy << 8 << 8 << clWhite;
    QTest::newRow("copy: front sheet's bottom-right corner") << copy << 14 << 13 << kNavy;
    QTest::newRow("copy: inside the front sheet's fold is white") << copy << 12 << 6 << clWhite;

    // The sight is centred on (9, 9). Measured from there the small circle is 2 away, the silver
    // ring 6 and the black ring 7, and the ticks are met at 4 and 9. This makes the sight 19
    // pixels wide, so column 19 stays background.
    QTest::newRow("crosshair: bottom-left, the transparent colour, is yellow") << crosshair << 0 << 19 << kYellow;
    QTest::newRow("crosshair: column 19 is background") << crosshair << 19 << 9 << kYellow;
    QTest::newRow("crosshair: centre of the hollow circle is background") << crosshair << 9 << 9 << kYellow;
    QTest::newRow("crosshair: centre circle above the centre") << crosshair << 9 << 7 << clBlack;
    QTest::newRow("crosshair: centre circle left of the centre") << crosshair << 7 << 9 << clBlack;
    QTest::newRow("crosshair: blue tick at the top") << crosshair << 9 << 0 << kBlue;
    QTest::newRow("crosshair: blue tick inside the ring") << crosshair << 9 << 5 << kBlue;
    QTest::newRow("crosshair: blue tick at the right") << crosshair << 18 << 9 << kBlue;
    QTest::newRow("crosshair: black ring at its top") << crosshair << 9 << 2 << clBlack;
    QTest::newRow("crosshair: silver ring inside the black ring at the top") << crosshair << 9 << 3 << kSilver;
    QTest::newRow("crosshair: silver ring inside the black ring at the left") << crosshair << 3 << 9 << kSilver;
    QTest::newRow("crosshair: black ring at its left") << crosshair << 2 << 9 << clBlack;
    QTest::newRow("crosshair: outside the ring's corner is background") << crosshair << 2 << 2 << kYellow;
}

void TestPictures::glyphPixels()
{
    QFETCH(PictureSource, glyph);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(TColor, expected);
    QCOMPARE(rgbText(glyph().pixel(x, y)), rgbText(expected));
}

void TestPictures::windowIconPixels_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<TColor>("expected");

    // Transparent pixels are black in the image too, so colour alone cannot tell a hole from the
    // ring: (12, 12) and (16, 8) both hold black and differ only in the mask. That is why each row
    // gives both values.
    QTest::newRow("inside the ring is transparent") << 12 << 12 << true << clBlack;
    QTest::newRow("centre inside the oval is transparent") << 16 << 15 << true << clBlack;
    QTest::newRow("top tick outside the ring") << 16 << 5 << false << kBlue;
    QTest::newRow("left tick inside the ring") << 11 << 15 << false << kBlue;
    QTest::newRow("black ring at its top") << 16 << 8 << false << clBlack;
    QTest::newRow("silver ring inside the black ring") << 16 << 9 << false << kSilver;
    QTest::newRow("oval's top edge") << 16 << 13 << false << clBlack;
    QTest::newRow("oval's left end") << 13 << 15 << false << clBlack;
}

void TestPictures::windowIconPixels()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, transparent);
    QFETCH(TColor, expected);

    const Icon icon = windowIcon();
    QCOMPARE(icon.image.width, 32);
    QCOMPARE(icon.image.height, 32);
    // One mask entry per pixel, 1024 in all; this is checked before the mask is indexed below.
    QCOMPARE(icon.mask.size(), std::size_t{32 * 32});
    QCOMPARE(isTransparentInIcon(icon, x, y), transparent);
    QCOMPARE(rgbText(icon.image.pixel(x, y)), rgbText(expected));
}

// Rows 0 to 4 and 26 to 31 hold nothing of the sight; transparent pixels are
// black in the image so that the icon's colour data stays clean.
void TestPictures::windowIconMarginsAreTransparent()
{
    const Icon icon = windowIcon();
    for (int y = 0; y < 32; ++y) {
        // Rows 5 to 25 hold the sight and are skipped here; windowIconPixels samples them.
        if (y > 4 && y < 26)
            continue;
        for (int x = 0; x < 32; ++x) {
            QVERIFY2(isTransparentInIcon(icon, x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            QCOMPARE(icon.image.pixel(x, y), clBlack);
        }
    }
}

void TestPictures::windowIconLargeIsTheSightScaledByFour()
{
    const Icon small = windowIcon();
    const Icon large = windowIconLarge();
    // The sizes come first, since the loops index the large icon up to (127, 127).
    QCOMPARE(large.image.width, 128);
    QCOMPARE(large.image.height, 128);
    QCOMPARE(large.mask.size(), std::size_t{128 * 128});
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Whole-number division maps each 4 by 4 block to one small pixel: (67, 63) is
            // compared with (16, 15).
            QCOMPARE(large.image.pixel(x, y), small.image.pixel(x / 4, y / 4));
            // The mask is compared as well, because a hole and a black line look the same in the
            // image.
            QCOMPARE(isTransparentInIcon(large, x, y), isTransparentInIcon(small, x / 4, y / 4));
        }
    }
}

void TestPictures::webPaletteColour_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<TColor>("expected");

    // Here the rule is tested by itself, apart from the palette picture in the window. The
    // 10-pixel cell is found by whole-number division, so pixels 0 to 9 share a colour and pixel
    // 10 starts the next cell.
    QTest::newRow("first cell is black") << 0 << 0 << RGB(0, 0, 0);
    QTest::newRow("last cell is white") << 359 << 59 << RGB(255, 255, 255);
    QTest::newRow("green rises from column to column") << 10 << 0 << RGB(0, 51, 0);
    QTest::newRow("blue rises every six columns") << 60 << 0 << RGB(0, 0, 51);
    QTest::newRow("red rises from row to row") << 0 << 10 << RGB(51, 0, 0);
    QTest::newRow("cell (35, 2)") << 355 << 25 << RGB(102, 255, 255);
    QTest::newRow("last pixel of the first cell") << 9 << 9 << RGB(0, 0, 0);
    QTest::newRow("first pixel of the diagonal neighbour") << 10 << 10 << RGB(51, 51, 0);
    // Pixel 65 is in column 6, where 6 modulo 6 gives green 0 and 6 / 6 gives blue one step of 51.
    QTest::newRow("green wraps to 0 after column 5") << 65 << 0 << RGB(0, 0, 51);
    // Pixel 59 is still in column 5, so green has its full 5 * 51 = 255 and blue has not risen
    // yet.
    QTest::newRow("column 5 has full green") << 59 << 0 << RGB(0, 255, 0);
}

void TestPictures::webPaletteColour()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(TColor, expected);
    // The leading colons are needed: inside the class the name means this test slot, which takes
    // no arguments and hides the function under test.
    QCOMPARE(rgbText(::webPaletteColour(x, y)), rgbText(expected));
}

// This macro defines main, so the tests here are built as a program of their own.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
