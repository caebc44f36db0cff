#include "CursorMeta.h"

#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>

std::optional<TPoint> CursorPosition(const spa_buffer& buffer)
{
    const auto* cursor = static_cast<const spa_meta_cursor*>(
        spa_buffer_find_meta_data(&buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
    // Id 0 marks a cursor that is not on this monitor.
    if (!cursor || cursor->id == 0)
        return std::nullopt;
    return TPoint{cursor->position.x, cursor->position.y};
}
