/*
 * Decides from a buffer's metadata and chunk, without looking at the pixels, whether its first
 * data block holds a complete frame.
 */
#include "FrameBuffer.h"

#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>

#include <cstdint>

bool CarriesFrame(const spa_buffer& buffer, TPoint frameSize)
{
    if (frameSize.X <= 0 || frameSize.Y <= 0 || buffer.n_datas < 1 || !buffer.datas[0].data || !buffer.datas[0].chunk)
        return false;
    const auto* header =
        static_cast<const spa_meta_header*>(spa_buffer_find_meta_data(&buffer, SPA_META_Header, sizeof(spa_meta_header)));
    if (header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED) != 0)
        return false;
    const spa_data& data = buffer.datas[0];
    const spa_chunk& chunk = *data.chunk;
    if (chunk.size == 0 || (chunk.flags & SPA_CHUNK_FLAG_CORRUPTED) != 0)
        return false;
    // The rows the frame needs must lie in what the chunk says it filled, and
    // the chunk within the memory.
    const std::int64_t rowBytes = static_cast<std::int64_t>(frameSize.X) * 4;
    // A stride of zero or less is taken as tightly packed rows.
    const std::int64_t stride = chunk.stride > 0 ? chunk.stride : rowBytes;
    // The last row needs no padding: 100 x 50 pixels with a stride of 512 need 512 * 49 + 400 =
    // 25488 bytes.
    const std::int64_t needed = stride * (frameSize.Y - 1) + rowBytes;
    // Widened before adding, as a 32-bit sum could wrap.
    return stride >= rowBytes && needed <= chunk.size &&
           static_cast<std::uint64_t>(chunk.offset) + chunk.size <= data.maxsize;
}
