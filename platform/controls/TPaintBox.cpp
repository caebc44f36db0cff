#include "TPaintBox.h"

#include "platform/runtime/TApplication.h"
#include "TCanvas.h"
#include "platform/runtime/AccessibleRole.h"
#include "CanvasSurface.h"
#include "platform/capture/DirectPresenter.h"
#include "NativeControl.h"
#include "platform/runtime/PendingPaint.h"
#include "QtColour.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <utility>

namespace {

// Where the box's drawing stands between its pixels and the screen.
enum class PaintBoxState {
    // The window shows the pixels, or brings them at its next paint event,
    // which runs OnPaint.
    Shown,
    // Drawn outside a paint event since the last flush, which shows it.
    Drawn,
    // The last flush put the pixels straight onto the window; the next
    // paint event only brings the window's own copy up to date.
    Presented,
    // A paint event runs OnPaint; its drawing shows with the paint event.
    Painting,
    // The last flush repaints the box through Qt, without OnPaint.
    Repainting,
};

} // namespace

// The box's pixels as they stand on the screen, always the size of the box.
// The image is the surface's alone and never copied, so its rows stay where
// they are until the box changes size.
class PaintBoxSurface : public CanvasSurface {
public:
    explicit PaintBoxSurface(PendingPaint::Widget* box) : box_(box) { sizeFollowed_ = box; }

    QImage* pixels() override
    {
        if (image_.size() != box_->size())
            resizeToBox();
        return &image_;
    }

    PaintBoxState state() const { return state_; }

    void enter(PaintBoxState state)
    {
        state_ = state;
        // Drawing while painting shows with the paint event; drawing after
        // the first since the last flush shows with the same flush.
        changesMuted_ = state == PaintBoxState::Painting || state == PaintBoxState::Drawn;
    }

    // The first drawing outside a paint event since the last flush asks the
    // boundary for the next flush.
    void changed() override
    {
        beforeDrawn_ = state_;
        enter(PaintBoxState::Drawn);
        PendingPaint::add(box_);
    }

    // Where the box stood before the drawing that waits for the flush.
    PaintBoxState stateBeforeDrawn() const { return beforeDrawn_; }

private:
    void resizeToBox()
    {
        image_ = QImage(box_->size(), QImage::Format_RGB32);
        image_.fill(qcolorOf(clBtnFace));
        forgetRows();
    }

    PendingPaint::Widget* box_;
    QImage image_;
    PaintBoxState state_ = PaintBoxState::Shown;
    PaintBoxState beforeDrawn_ = PaintBoxState::Shown;
};

namespace {

class NativePaintBox : public PendingPaint::Widget {
public:
    NativePaintBox()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAccessibleRole(*this, QAccessible::Graphic);
    }

    PaintBoxSurface* surface = nullptr;

    // The drawing goes straight onto the window, as through a window
    // device context; the window's own copy of its pixels catches up at
    // the box's next paint. Where the window cannot be drawn on directly,
    // the box is repainted at once instead.
    void flushToScreen() override
    {
        const QImage& pixels = *surface->pixels();
        // Drawing again what the window already shows, as the colour
        // handlers do with the bar of the channel that changed, leaves the
        // screen as it is.
        if (pixels == shown_) {
            surface->enter(surface->stateBeforeDrawn() == PaintBoxState::Presented ? PaintBoxState::Presented
                                                                                    : PaintBoxState::Shown);
            return;
        }
        surface->enter(PaintBoxState::Shown);
        if (!isVisible())
            return;
        remember(pixels);
        if (CurrentDirectPresenter().present(*this, pixels)) {
            surface->enter(PaintBoxState::Presented);
            update();
            return;
        }
        surface->enter(PaintBoxState::Repainting);
        repaint();
        surface->enter(PaintBoxState::Shown);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const PendingPaint::InsidePaint inside;
        // Every paint event runs OnPaint, as on the classic desktop, except
        // the ones that only bring to the window what a flush has already
        // shown.
        switch (const PaintBoxState before = surface->state()) {
        case PaintBoxState::Repainting:
            break;
        case PaintBoxState::Presented:
            surface->enter(PaintBoxState::Shown);
            break;
        case PaintBoxState::Shown:
        case PaintBoxState::Drawn:
        case PaintBoxState::Painting: {
            auto* box = static_cast<TPaintBox*>(controlForWidget(this));
            surface->enter(PaintBoxState::Painting);
            Application->Dispatch([box] { box->Paint(); });
            // Drawing from before the paint event still waits for its flush.
            surface->enter(before);
            break;
        }
        }
        QPainter painter(this);
        painter.drawImage(0, 0, *surface->pixels());
        remember(*surface->pixels());
    }

    // A box that changes size or comes back from hiding is painted afresh.
    void resizeEvent(QResizeEvent*) override { paintAfresh(); }
    void hideEvent(QHideEvent*) override { paintAfresh(); }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    void paintAfresh()
    {
        if (surface->state() == PaintBoxState::Presented)
            surface->enter(PaintBoxState::Shown);
        shown_ = QImage();
    }

    // A copy of the box's own, so that the surface's image is never shared
    // and its rows stay where they are.
    void remember(const QImage& pixels)
    {
        if (shown_.size() != pixels.size() || shown_.format() != pixels.format())
            shown_ = QImage(pixels.size(), pixels.format());
        std::memcpy(shown_.bits(), pixels.constBits(), static_cast<std::size_t>(pixels.sizeInBytes()));
    }

    // What the box last put on the screen or into the window's own copy of
    // its pixels; null when that is not known.
    QImage shown_;
};

} // namespace

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner, makeNative(new NativePaintBox))
{
    auto* widget = static_cast<NativePaintBox*>(native().widget.data());
    surface_ = std::make_shared<PaintBoxSurface>(widget);
    widget->surface = surface_.get();
    canvas_ = std::make_unique<TCanvas>(surface_);
}

TPaintBox::~TPaintBox() = default;

TCanvas& TPaintBox::Canvas() { return *canvas_; }

void TPaintBox::Paint()
{
    if (OnPaint)
        OnPaint(this);
}
