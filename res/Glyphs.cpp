#include "res/Pictures.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// The glyphs and the icon are drawn here one character a pixel:
//   '.' silver   '#' black   'w' white   'n' navy   'y' yellow   'b' blue
//   '-' nothing: in the ring, the pixel keeps what lies beneath; in the icon,
//       the pixel is transparent through the mask and black in the image.

namespace {

using Art = std::span<const std::string_view>;

constexpr char kNothing = '-';

constexpr TColor kSilver = RGB(192, 192, 192);
constexpr TColor kNavy = RGB(0, 0, 128);
constexpr TColor kYellow = RGB(255, 255, 0);
constexpr TColor kBlue = RGB(0, 0, 255);

constexpr bool allRowsWide(Art rows, std::size_t width)
{
    for (std::string_view row : rows) {
        if (row.size() != width)
            return false;
    }
    return true;
}

// Two sheets of paper, the front one (navy outline) overlapping the back one
// toward the lower right, each with three lines of text and a folded corner.
// Silver, the colour of the bottom-left pixel, is the transparent colour.
constexpr std::array<std::string_view, 15> kCopyGlyphArt = {
    "...............",
    "######.........",
    "#wwww##........",
    "#wwww#w#.......",
    "#w##w#nnnnnn...",
    "#wwwwwnwwwwnn..",
    "#w####nwwwwnwn.",
    "#wwwwwnw##wnnnn",
    "#w####nwwwwwwwn",
    "#wwwwwnw#####wn",
    "######nwwwwwwwn",
    "......nw#####wn",
    "......nwwwwwwwn",
    "......nnnnnnnnn",
    "...............",
};
static_assert(allRowsWide(kCopyGlyphArt, 15));

// The ring of the sight, shared by the crosshair glyph and the window icon: a
// black circle with a silver one just inside it, so the ring still shows on a
// dark background.
constexpr std::array<std::string_view, 15> kSightRingArt = {
    "-----#####-----",
    "---##.....##---",
    "--#..-----..#--",
    "-#.---------.#-",
    "-#.---------.#-",
    "#.-----------.#",
    "#.-----------.#",
    "#.-----------.#",
    "#.-----------.#",
    "#.-----------.#",
    "-#.---------.#-",
    "-#.---------.#-",
    "--#..-----..#--",
    "---##.....##---",
    "-----#####-----",
};
static_assert(allRowsWide(kSightRingArt, 15));

// The crosshair without its ring, which goes on top with its top-left corner
// at (2, 2): a hollow circle round the centre (9, 9) and blue ticks on the
// axes. Yellow, the colour of the bottom-left pixel, is transparent.
constexpr std::array<std::string_view, 20> kCrosshairArt = {
    "yyyyyyyyybyyyyyyyyyy",
    "yyyyyyyyybyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyybyyyyyyyyyy",
    "yyyyyyyyybyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyy###yyyyyyyyy",
    "yyyyyyy#yyy#yyyyyyyy",
    "bbyybyy#yyy#yybyybby",
    "yyyyyyy#yyy#yyyyyyyy",
    "yyyyyyyy###yyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyybyyyyyyyyyy",
    "yyyyyyyyybyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyybyyyyyyyyyy",
    "yyyyyyyyybyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyy",
};
static_assert(allRowsWide(kCrosshairArt, 20));
constexpr int kCrosshairRingLeft = 2;
constexpr int kCrosshairRingTop = 2;

// The same sight for the window icon, centred on (16, 15), with a small oval
// at the centre; the ring goes on top with its top-left corner at (9, 8).
constexpr std::array<std::string_view, 32> kWindowIconArt = {
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
    "----------------b---------------",
    "----------------b---------------",
    "----------------b---------------",
    "--------------------------------",
    "--------------------------------",
    "----------------b---------------",
    "----------------b---------------",
    "--------------------------------",
    "---------------###--------------",
    "--------------#---#-------------",
    "------bbb--b-#-----#-b--bbb-----",
    "--------------#---#-------------",
    "---------------###--------------",
    "--------------------------------",
    "----------------b---------------",
    "----------------b---------------",
    "--------------------------------",
    "--------------------------------",
    "----------------b---------------",
    "--------------------------------",
    "----------------b---------------",
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
};
static_assert(allRowsWide(kWindowIconArt, 32));
constexpr int kWindowIconRingLeft = 9;
constexpr int kWindowIconRingTop = 8;

// The large icon is the window icon with every pixel grown to a square.
constexpr int kLargeIconScale = 4;

TColor legendColour(char pixel)
{
    switch (pixel) {
    case '.': return kSilver;
    case 'w': return clWhite;
    case 'n': return kNavy;
    case 'y': return kYellow;
    case 'b': return kBlue;
    default: return clBlack; // '#', and '-' under an icon's mask
    }
}

std::vector<std::string> copyOf(Art art)
{
    return {art.begin(), art.end()};
}

// Lays the sight's ring over a drawing, leaving what is beneath its
// transparent pixels.
std::vector<std::string> withSightRing(Art art, int left, int top)
{
    std::vector<std::string> rows = copyOf(art);
    for (std::size_t j = 0; j < kSightRingArt.size(); ++j) {
        for (std::size_t i = 0; i < kSightRingArt[j].size(); ++i) {
            if (kSightRingArt[j][i] != kNothing)
                rows[top + j][left + i] = kSightRingArt[j][i];
        }
    }
    return rows;
}

Picture pictureOf(const std::vector<std::string>& rows)
{
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    Picture picture = Picture::filled(width, height, clBlack);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, legendColour(rows[y][x]));
    }
    return picture;
}

Icon iconOf(const std::vector<std::string>& rows)
{
    Icon icon{pictureOf(rows), {}};
    for (const std::string& row : rows) {
        for (char pixel : row)
            icon.mask.push_back(pixel == kNothing);
    }
    return icon;
}

Icon scaledUp(const Icon& icon, int scale)
{
    const int width = icon.image.width * scale;
    const int height = icon.image.height * scale;
    Icon large{Picture::filled(width, height, clBlack), {}};
    large.mask.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sourceX = x / scale;
            const int sourceY = y / scale;
            large.image.setPixel(x, y, icon.image.pixel(sourceX, sourceY));
            large.mask.push_back(icon.mask[static_cast<std::size_t>(sourceY) * icon.image.width + sourceX]);
        }
    }
    return large;
}

} // namespace

Picture copyGlyph()
{
    return pictureOf(copyOf(kCopyGlyphArt));
}

Picture crosshairGlyph()
{
    return pictureOf(withSightRing(kCrosshairArt, kCrosshairRingLeft, kCrosshairRingTop));
}

Icon windowIcon()
{
    return iconOf(withSightRing(kWindowIconArt, kWindowIconRingLeft, kWindowIconRingTop));
}

Icon windowIconLarge()
{
    return scaledUp(windowIcon(), kLargeIconScale);
}
