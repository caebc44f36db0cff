#include "X11WindowPresenter.h"

#include "X11Backends.h"
#include "XcbConnection.h"
#include "XcbReply.h"
#include "XcbSetup.h"
#include "XcbShmRing.h"

#include <QImage>
#include <QRegion>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kRedMask = 0xFF0000u;
constexpr std::uint32_t kGreenMask = 0x00FF00u;
constexpr std::uint32_t kBlueMask = 0x0000FFu;
constexpr int kBitsPerPixel = 32;
constexpr std::size_t kBytesPerPixel = 4;

// The fixed part of a PutImage request, ahead of its pixels.
constexpr std::size_t kPutImageHeaderBytes = 24;

// Whether the server takes QImage's RGB32 words as they stand for pixels of
// this visual and depth: one 32-bit word a pixel, red, green and blue in its
// low three bytes, in the host's byte order. The top byte is alpha, always
// opaque in RGB32.
bool takesRgb32(const xcb_setup_t* setup, const xcb_visualtype_t& visual, std::uint8_t depth)
{
    const bool hostOrder =
        (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    return hostOrder && (depth == 24 || depth == 32) && bitsPerPixelAt(setup, depth) == kBitsPerPixel &&
           visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.red_mask == kRedMask &&
           visual.green_mask == kGreenMask && visual.blue_mask == kBlueMask;
}

// The physical pixels of a logical span, from `first` on, on a window of the
// given device pixel ratio; and for each, the logical pixel under its
// centre, kept within the span. A centre on the border of two logical
// pixels takes the first of them, as Qt's own painting does.
struct PhysicalSpan {
    int first = 0;
    std::vector<int> logical;

    void map(int logicalFirst, int logicalCount, qreal ratio)
    {
        first = qRound(logicalFirst * ratio);
        const int end = qRound((logicalFirst + logicalCount) * ratio);
        logical.resize(static_cast<std::size_t>(std::max(end - first, 0)));
        for (std::size_t i = 0; i < logical.size(); ++i) {
            const int physical = first + static_cast<int>(i);
            const int nearest = static_cast<int>(std::ceil((physical + 0.5) / ratio)) - 1;
            logical[i] = std::clamp(nearest, logicalFirst, logicalFirst + logicalCount - 1);
        }
    }
};

} // namespace

// What drawing onto the windows of one connection needs: what is known of
// each window, a graphics context and a pixmap for repeating rows for each
// depth, the scratch rows of the pixels on their way out and the memory
// shared with the server that carries them where it can.
class WindowDrawing {
public:
    explicit WindowDrawing(xcb_connection_t* connection)
        : connection_(connection),
          maxRequestBytes_(static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4),
          shared_(connection)
    {
    }

    // Frees what it made on the server; the memory it shares with the server
    // is detached after this, and the requests leave with the next flush.
    ~WindowDrawing()
    {
        for (const auto& [depth, gc] : gcs_)
            xcb_free_gc(connection_, gc);
        for (const auto& [depth, pixmap] : rowPixmaps_)
            xcb_free_pixmap(connection_, pixmap.id);
    }
    WindowDrawing(const WindowDrawing&) = delete;
    WindowDrawing& operator=(const WindowDrawing&) = delete;

    xcb_connection_t* connection() const { return connection_; }

    // Whether requests have been made since the connection was last flushed.
    bool unsent = false;

    // Puts the part of the widget's pixels, in widget coordinates, at its
    // place on the window.
    bool put(xcb_window_t window, const QImage& pixels, const QRect& part, QPoint widgetOrigin, qreal ratio)
    {
        const Target& target = targetOf(window);
        if (!target.gc)
            return false;
        const QRect physical = copyToScratch(pixels, part, widgetOrigin, ratio);
        if (physical.isEmpty())
            return true;
        if (putShared(window, target, physical))
            return true;
        if (rowsRepeat(physical))
            putRepeatedRow(window, target, physical);
        else
            putScratch(window, target, physical);
        return true;
    }

private:
    struct Target {
        xcb_gcontext_t gc = XCB_NONE;
        std::uint8_t depth = 0;
    };

    // A pixmap on the server in which it repeats a row.
    struct RowPixmap {
        xcb_pixmap_t id = XCB_NONE;
        QSize size;
    };

    // A window's depth and visual are looked up once, in a single round trip.
    const Target& targetOf(xcb_window_t window)
    {
        if (const auto known = targets_.find(window); known != targets_.end())
            return known->second;
        Target& target = targets_[window];
        const auto attributesRequest = xcb_get_window_attributes(connection_, window);
        const auto geometryRequest = xcb_get_geometry(connection_, window);
        xcb_generic_error_t* attributesError = nullptr;
        xcb_generic_error_t* geometryError = nullptr;
        const auto attributes =
            xcbOwned(xcb_get_window_attributes_reply(connection_, attributesRequest, &attributesError));
        const auto geometry = xcbOwned(xcb_get_geometry_reply(connection_, geometryRequest, &geometryError));
        std::free(attributesError);
        std::free(geometryError);
        if (!attributes || !geometry)
            return target;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const xcb_visualtype_t* visual = visualOf(setup, attributes->visual);
        if (visual && takesRgb32(setup, *visual, geometry->depth))
            target = {gcOfDepth(geometry->depth, window), geometry->depth};
        return target;
    }

    // A graphics context serves every drawable of its depth on the screen.
    xcb_gcontext_t gcOfDepth(std::uint8_t depth, xcb_window_t window)
    {
        xcb_gcontext_t& gc = gcs_[depth];
        if (!gc) {
            gc = xcb_generate_id(connection_);
            const std::uint32_t noExposures = 0;
            xcb_create_gc(connection_, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
        return gc;
    }

    // The part's pixels into the scratch rows, one for each physical pixel
    // of the window they cover; gives the physical rectangle.
    QRect copyToScratch(const QImage& pixels, const QRect& part, QPoint widgetOrigin, qreal ratio)
    {
        if (ratio == 1) {
            scratch_.resize(static_cast<std::size_t>(part.width()) * static_cast<std::size_t>(part.height()));
            QRgb* to = scratch_.data();
            for (int y = part.top(); y <= part.bottom(); ++y, to += part.width()) {
                const auto* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(y)) + part.left();
                std::copy(from, from + part.width(), to);
            }
            return part.translated(widgetOrigin);
        }
        columns_.map(widgetOrigin.x() + part.left(), part.width(), ratio);
        rows_.map(widgetOrigin.y() + part.top(), part.height(), ratio);
        scratch_.resize(columns_.logical.size() * rows_.logical.size());
        QRgb* to = scratch_.data();
        for (int y : rows_.logical) {
            const auto* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(y - widgetOrigin.y()));
            for (int x : columns_.logical)
                *to++ = from[x - widgetOrigin.x()];
        }
        return QRect(columns_.first, rows_.first, static_cast<int>(columns_.logical.size()),
                     static_cast<int>(rows_.logical.size()));
    }

    // The scratch rows through the memory shared with the server: a request
    // of a few bytes. False when no memory is free for them.
    bool putShared(xcb_window_t window, const Target& target, const QRect& physical)
    {
        const std::size_t bytes = scratch_.size() * kBytesPerPixel;
        const XcbShmRing::Piece piece = shared_.take(bytes);
        if (!piece.pixels)
            return false;
        std::memcpy(piece.pixels, scratch_.data(), bytes);
        shared_.put(piece, window, target.gc, static_cast<std::uint16_t>(physical.width()),
                    static_cast<std::uint16_t>(physical.height()), static_cast<std::int16_t>(physical.x()),
                    static_cast<std::int16_t>(physical.y()), target.depth);
        return true;
    }

    // Whether every row of the scratch is its first, as in a gradient bar.
    bool rowsRepeat(const QRect& physical) const
    {
        const auto width = static_cast<std::ptrdiff_t>(physical.width());
        const auto first = scratch_.begin();
        for (int row = 1; row < physical.height(); ++row)
            if (!std::equal(first, first + width, first + row * width))
                return false;
        return physical.height() > 1;
    }

    // Only the first row travels: the server doubles it in a pixmap until
    // it has all the rows and copies them onto the window.
    void putRepeatedRow(xcb_window_t window, const Target& target, const QRect& physical)
    {
        const auto width = static_cast<std::uint16_t>(physical.width());
        const int height = physical.height();
        const xcb_pixmap_t rows = rowPixmap(window, target.depth, physical.size());
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, rows, target.gc, width, 1, 0, 0, 0, target.depth,
                      static_cast<std::uint32_t>(width * kBytesPerPixel),
                      reinterpret_cast<const std::uint8_t*>(scratch_.data()));
        for (int done = 1; done < height; done *= 2)
            xcb_copy_area(connection_, rows, rows, target.gc, 0, 0, 0, static_cast<std::int16_t>(done), width,
                          static_cast<std::uint16_t>(std::min(done, height - done)));
        xcb_copy_area(connection_, rows, window, target.gc, 0, 0, static_cast<std::int16_t>(physical.x()),
                      static_cast<std::int16_t>(physical.y()), width, static_cast<std::uint16_t>(height));
    }

    // One pixmap for each depth, grown to the largest rectangle asked for.
    xcb_pixmap_t rowPixmap(xcb_window_t window, std::uint8_t depth, QSize size)
    {
        RowPixmap& pixmap = rowPixmaps_[depth];
        if (pixmap.id && pixmap.size.width() >= size.width() && pixmap.size.height() >= size.height())
            return pixmap.id;
        if (pixmap.id)
            xcb_free_pixmap(connection_, pixmap.id);
        pixmap.size = pixmap.size.expandedTo(size);
        pixmap.id = xcb_generate_id(connection_);
        xcb_create_pixmap(connection_, depth, pixmap.id, window, static_cast<std::uint16_t>(pixmap.size.width()),
                          static_cast<std::uint16_t>(pixmap.size.height()));
        return pixmap.id;
    }

    // The scratch rows at the physical rectangle, in as few requests as the
    // server takes.
    void putScratch(xcb_window_t window, const Target& target, const QRect& physical)
    {
        const auto width = static_cast<std::size_t>(physical.width());
        const auto height = static_cast<std::size_t>(physical.height());
        const std::size_t rowBytes = width * kBytesPerPixel;
        const std::size_t rowsPerRequest =
            std::max<std::size_t>(1, (maxRequestBytes_ - kPutImageHeaderBytes) / rowBytes);
        for (std::size_t row = 0; row < height; row += rowsPerRequest) {
            const std::size_t rows = std::min(rowsPerRequest, height - row);
            xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, target.gc,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                          static_cast<std::int16_t>(physical.x()),
                          static_cast<std::int16_t>(physical.y() + static_cast<int>(row)), 0, target.depth,
                          static_cast<std::uint32_t>(rows * rowBytes),
                          reinterpret_cast<const std::uint8_t*>(scratch_.data() + row * width));
        }
    }

    xcb_connection_t* connection_;
    std::size_t maxRequestBytes_;
    std::unordered_map<xcb_window_t, Target> targets_;
    std::unordered_map<std::uint8_t, xcb_gcontext_t> gcs_;
    std::unordered_map<std::uint8_t, RowPixmap> rowPixmaps_;
    PhysicalSpan columns_;
    PhysicalSpan rows_;
    std::vector<QRgb> scratch_;
    XcbShmRing shared_;
};

namespace {

// Calls `visit` with the rectangle, in the widget's coordinates, of every
// widget of the window that lies over it: the siblings stacked above it, and
// those of each of its ancestors.
template <class Visit>
void forEachWidgetOver(const QWidget& widget, Visit visit)
{
    for (const QWidget* level = &widget; !level->isWindow(); level = level->parentWidget()) {
        const QObjectList& siblings = level->parentWidget()->children();
        bool above = false;
        for (const QObject* sibling : siblings) {
            if (sibling == level) {
                above = true;
                continue;
            }
            const auto* over = above && sibling->isWidgetType() ? static_cast<const QWidget*>(sibling) : nullptr;
            if (over && over->isVisible() && !over->isWindow())
                visit(QRect(widget.mapFrom(over->parentWidget(), over->pos()), over->size()));
        }
    }
}

// The widget's rectangle as its ancestors clip it, in its own coordinates.
QRect clippedByAncestors(const QWidget& widget)
{
    QRect clipped = widget.rect();
    for (const QWidget* ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        clipped &= QRect(widget.mapFrom(ancestor, QPoint(0, 0)), ancestor->size());
        if (ancestor->isWindow())
            break;
    }
    return clipped;
}

// What of the widget its window shows, as a window device context clips it:
// the rectangle its ancestors leave, less every widget lying over it. Only a
// widget that another lies over needs a region.
template <class Visit>
void forEachVisiblePart(const QWidget& widget, Visit visit)
{
    const QRect clipped = clippedByAncestors(widget);
    bool covered = false;
    forEachWidgetOver(widget, [&](const QRect& over) { covered = covered || over.intersects(clipped); });
    if (!covered) {
        if (!clipped.isEmpty())
            visit(clipped);
        return;
    }
    QRegion visible(clipped);
    forEachWidgetOver(widget, [&](const QRect& over) { visible -= over; });
    for (const QRect& part : visible)
        visit(part);
}

} // namespace

X11WindowPresenter::X11WindowPresenter() = default;

// Qt's connection is still open: the application object ends its presenter
// before Qt's application object goes.
X11WindowPresenter::~X11WindowPresenter()
{
    if (!drawing_)
        return;
    xcb_connection_t* connection = drawing_->connection();
    drawing_.reset();
    xcb_flush(connection);
}

bool X11WindowPresenter::present(QWidget& widget, const QImage& pixels)
{
    xcb_connection_t* connection = qtXcbConnection();
    QWidget* window = widget.window();
    QWindow* handle = window->windowHandle();
    if (!connection || !handle || !handle->isExposed() || pixels.size() != widget.size() ||
        pixels.depth() != kBitsPerPixel)
        return false;
    // Qt keeps one connection while its application object lives; the
    // drawing frees what it made on that one.
    if (!drawing_)
        drawing_ = std::make_unique<WindowDrawing>(connection);
    else if (drawing_->connection() != connection)
        return false;
    const auto id = static_cast<xcb_window_t>(handle->winId());
    const QPoint origin = widget.mapTo(window, QPoint(0, 0));
    bool drawable = true;
    forEachVisiblePart(widget, [&](const QRect& part) {
        drawable = drawable && drawing_->put(id, pixels, part, origin, handle->devicePixelRatio());
    });
    drawing_->unsent = true;
    return drawable;
}

void X11WindowPresenter::send()
{
    if (!drawing_ || !std::exchange(drawing_->unsent, false))
        return;
    if (xcb_connection_t* connection = qtXcbConnection(); connection == drawing_->connection())
        xcb_flush(connection);
}

std::unique_ptr<DirectPresenter> x11::MakeWindowPresenter() { return std::make_unique<X11WindowPresenter>(); }
