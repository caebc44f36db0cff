/*
 * Turns a Picture into the bytes of an uncompressed BMP and back. encodeBmp() appends headers and
 * padded rows through ByteWriter in one pass. decodeBmp() lets readLayout() check the headers and
 * the length first, and only then reads pixels without further tests. Both directions share
 * rowStride(), so they agree on the padding. Data that fails a check gives no picture at all, not
 * a partial one.
 */
#include "res/BmpCodec.h"

#include <cstdint>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPixelDataOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint16_t kSignature = 0x4D42; // "BM"
constexpr std::uint32_t kUncompressed = 0;
// About 96 dots per inch, as the platform stores its bitmaps.
constexpr std::int32_t kPixelsPerMetre = 3780;
// Generous for any picture the program carries, and small enough that no size
// computed from it can overflow.
constexpr std::int32_t kMaxDimension = 1 << 15;

std::size_t bytesPerPixel(int bitsPerPixel)
{
    return static_cast<std::size_t>(bitsPerPixel) / 8;
}

// Rows are padded to a multiple of four bytes.
std::size_t rowStride(int width, int bitsPerPixel)
{
    // Rounds up to the next multiple of four: 5 pixels of 24 bits take 15 bytes and become 16,
    // while 4 pixels take 12 and stay 12.
    return (static_cast<std::size_t>(width) * bytesPerPixel(bitsPerPixel) + 3) / 4 * 4;
}

// Appends numbers low byte first, whatever the machine's own order. It holds only a reference, so
// the vector must outlive it.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<unsigned char>& bytes) : bytes_(bytes) {}

    void u8(unsigned value) { bytes_.push_back(static_cast<unsigned char>(value)); }
    void u16(std::uint16_t value)
    {
        // The signature 0x4D42 goes out as 0x42, 0x4D, which reads "BM" in the file.
        u8(value & 0xFF);
        u8(value >> 8);
    }
    void u32(std::uint32_t value)
    {
        u16(static_cast<std::uint16_t>(value & 0xFFFF));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }

private:
    std::vector<unsigned char>& bytes_;
};

// Little-endian fields at fixed offsets; the caller has checked the length.
std::uint16_t readU16(std::span<const unsigned char> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t readU32(std::span<const unsigned char> bytes, std::size_t offset)
{
    // The upper half is widened to unsigned before the shift; as a signed int, a set top bit would
    // overflow.
    return static_cast<std::uint32_t>(readU16(bytes, offset))
        | static_cast<std::uint32_t>(readU16(bytes, offset + 2)) << 16;
}

std::int32_t readI32(std::span<const unsigned char> bytes, std::size_t offset)
{
    return static_cast<std::int32_t>(readU32(bytes, offset));
}

struct BmpLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::size_t pixelDataOffset = 0;
};

// The headers of a bitmap this codec can read, checked against the length of
// the data so that every pixel row lies inside it.
std::optional<BmpLayout> readLayout(std::span<const unsigned char> bytes)
{
    // The length comes first, because the reads below use fixed offsets within these 54 bytes.
    if (bytes.size() < kPixelDataOffset || readU16(bytes, 0) != kSignature)
        return std::nullopt;

    const std::uint32_t infoHeaderSize = readU32(bytes, 14);
    const std::int32_t width = readI32(bytes, 18);
    const std::int32_t height = readI32(bytes, 22);
    const std::uint16_t planes = readU16(bytes, 26);
    const std::uint16_t bitsPerPixel = readU16(bytes, 28);
    const std::uint32_t compression = readU32(bytes, 30);
    const std::uint32_t pixelDataOffset = readU32(bytes, 10);

    // Later header versions begin with the same 40 bytes.
    if (infoHeaderSize < kInfoHeaderSize || planes != 1 || compression != kUncompressed)
        return std::nullopt;
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return std::nullopt;
    // Rows stored bottom-up only: a negative height would mean top-down.
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return std::nullopt;
    // The pixels must start after the headers and not beyond the end. The second condition also
    // keeps the subtraction below from wrapping around.
    if (pixelDataOffset < kFileHeaderSize + std::size_t{infoHeaderSize} || pixelDataOffset > bytes.size())
        return std::nullopt;
    const std::size_t pixelDataSize = rowStride(width, bitsPerPixel) * static_cast<std::size_t>(height);
    // A 2x2 picture of 24 bits has a stride of 8 and needs 16 bytes, so with pixels at offset 54
    // the data must hold at least 70. Extra bytes at the end are accepted.
    if (bytes.size() - pixelDataOffset < pixelDataSize)
        return std::nullopt;

    return BmpLayout{width, height, bitsPerPixel, pixelDataOffset};
}

} // namespace

std::vector<unsigned char> encodeBmp(const Picture& picture, BmpPixelFormat format)
{
    // The enumerator's value is the number of bits per pixel.
    const int bitsPerPixel = static_cast<int>(format);
    const std::size_t stride = rowStride(picture.width, bitsPerPixel);
    const std::size_t pixelDataSize = stride * static_cast<std::size_t>(picture.height);

    std::vector<unsigned char> bytes;
    bytes.reserve(kPixelDataOffset + pixelDataSize);
    ByteWriter out(bytes);

    out.u16(kSignature);
    // The length of the whole file, which has to match what the loops below append.
    out.u32(static_cast<std::uint32_t>(kPixelDataOffset + pixelDataSize));
    out.u32(0); // reserved
    out.u32(static_cast<std::uint32_t>(kPixelDataOffset));

    out.u32(static_cast<std::uint32_t>(kInfoHeaderSize));
    out.i32(picture.width);
    out.i32(picture.height);
    out.u16(1); // planes
    out.u16(static_cast<std::uint16_t>(bitsPerPixel));
    out.u32(kUncompressed);
    out.u32(static_cast<std::uint32_t>(pixelDataSize));
    out.i32(kPixelsPerMetre);
    out.i32(kPixelsPerMetre);
    out.u32(0); // colours used: no palette
    out.u32(0); // important colours

    // Pixel bytes without padding: a 24-bit row 5 pixels wide has 15 of the stride's 16, so one
    // zero follows.
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * bytesPerPixel(bitsPerPixel);
    // The positive height in the header promises the bottom row first.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const TColor colour = picture.pixel(x, y);
            // The format stores blue, green, red, the reverse of the order RGB() takes.
            out.u8(static_cast<unsigned>(GetBValue(colour)));
            out.u8(static_cast<unsigned>(GetGValue(colour)));
            out.u8(static_cast<unsigned>(GetRValue(colour)));
            if (format == BmpPixelFormat::Bits32)
                out.u8(0);
        }
        for (std::size_t pad = rowBytes; pad < stride; ++pad)
            out.u8(0);
    }
    return bytes;
}

// Needs no bounds tests in its loops, since readLayout() has made sure that all rows lie inside
// the data.
std::optional<Picture> decodeBmp(std::span<const unsigned char> bytes)
{
    const std::optional<BmpLayout> layout = readLayout(bytes);
    if (!layout)
        return std::nullopt;

    const std::size_t pixelSize = bytesPerPixel(layout->bitsPerPixel);
    const std::size_t stride = rowStride(layout->width, layout->bitsPerPixel);
    Picture picture = Picture::filled(layout->width, layout->height, clBlack);
    for (int y = 0; y < layout->height; ++y) {
        // Undoes the bottom-up order: in a picture 3 rows high, row 0 starts two strides after the
        // pixel offset and row 2 right at it.
        const std::size_t rowStart = layout->pixelDataOffset + static_cast<std::size_t>(layout->height - 1 - y) * stride;
        for (int x = 0; x < layout->width; ++x) {
            const std::size_t at = rowStart + static_cast<std::size_t>(x) * pixelSize;
            // A 32-bit pixel's fourth byte is ignored: the pictures are opaque.
            picture.setPixel(x, y, RGB(bytes[at + 2], bytes[at + 1], bytes[at]));
        }
    }
    return picture;
}
