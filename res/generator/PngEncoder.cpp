/*
 * Encodes an icon as a PNG file in memory. The image and mask are merged into RGBA rows,
 * compressed with zlib, and wrapped in chunks that are appended in file order after the signature.
 * An icon with mismatched sizes or a failed compression ends in an exception, not a partial file.
 */
#include "res/generator/PngEncoder.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kBitDepth = 8;
constexpr unsigned char kColourTypeRgba = 6;
constexpr unsigned char kNoFilter = 0;
constexpr unsigned char kOpaque = 0xFF;
constexpr unsigned char kTransparent = 0x00;

// Most significant byte first, as PNG stores its integers: 128 becomes 00 00 00 80.
void appendBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// Length, type, data, and the CRC over type and data.
void appendChunk(Bytes& out, std::string_view type, const Bytes& data)
{
    // The length counts the data alone, without the type or the CRC.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an offset because the inserts below may reallocate the buffer and invalidate a
    // pointer into it.
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The 13 bytes of IHDR, whose order is fixed: two four-byte sizes, then five single bytes.
Bytes header(const Icon& icon)
{
    Bytes data;
    appendBigEndian(data, static_cast<std::uint32_t>(icon.image.width));
    appendBigEndian(data, static_cast<std::uint32_t>(icon.image.height));
    data.push_back(kBitDepth);
    data.push_back(kColourTypeRgba);
    data.push_back(0); // deflate, the only compression PNG knows
    data.push_back(0); // adaptive filtering, the only method PNG knows
    data.push_back(0); // not interlaced
    return data;
}

// Every row starts with its filter byte; no filtering keeps this simple and
// the icons are small.
Bytes scanlines(const Icon& icon)
{
    Bytes rows;
    // Runs on across rows without a reset, matching the row-major mask; filter bytes do not count.
    std::size_t index = 0;
    for (int y = 0; y < icon.image.height; ++y) {
        rows.push_back(kNoFilter);
        for (int x = 0; x < icon.image.width; ++x, ++index) {
            const TColor colour = icon.image.pixel(x, y);
            rows.push_back(static_cast<unsigned char>(GetRValue(colour)));
            rows.push_back(static_cast<unsigned char>(GetGValue(colour)));
            rows.push_back(static_cast<unsigned char>(GetBValue(colour)));
            rows.push_back(icon.mask[index] ? kTransparent : kOpaque);
        }
    }
    return rows;
}

Bytes deflated(const Bytes& raw)
{
    // Holds the buffer's capacity going in and the compressed length coming out, hence the resize
    // afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the icon");
    out.resize(size);
    return out;
}

} // namespace

std::vector<unsigned char> encodePng(const Icon& icon)
{
    // scanlines() indexes the mask without a bounds check, so a shorter mask must be stopped here.
    if (icon.mask.size() != icon.image.pixels.size())
        throw std::invalid_argument("the icon's mask and image differ in size");
    Bytes png(std::begin(kSignature), std::end(kSignature));
    appendChunk(png, "IHDR", header(icon));
    appendChunk(png, "IDAT", deflated(scanlines(icon)));
    // IEND carries no data, so its length is 0 and its CRC covers just the type.
    appendChunk(png, "IEND", {});
    return png;
}
