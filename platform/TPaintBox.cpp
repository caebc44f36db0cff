#include "TPaintBox.h"

#include "TApplication.h"
#include "TCanvas.h"
#include "private/CanvasSurface.h"
#include "private/DirectPresenter.h"
#include "private/NativeControl.h"
#include "private/PendingPaint.h"
#include "private/QtColour.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <utility>

// The box's pixels as they stand on the screen, always the size of the box.
// The image is the surface's alone and never copied, so its rows stay where
// they are until the box changes size.
class PaintBoxSurface : public CanvasSurface {
public:
    explicit PaintBoxSurface(PendingPaint::Widget* box) : box_(box)
    {
        // Qt keeps a widget's geometry in one place for the widget's life.
        sizeFollowed_ = &box->geometry();
    }

    QImage* pixels() override
    {
        if (image_.size() != sizeFollowed_->size())
            resizeToBox();
        return &image_;
    }

    // The first drawing outside a paint event since the last flush asks the
    // boundary for the next flush; the ones after it have nothing to add.
    void changed() override
    {
        waitingForFlush_ = true;
        muteChanges();
        drawnOutsidePaint();
    }

    // Drawing inside a paint event shows with the paint event.
    void setPainting(bool painting)
    {
        painting_ = painting;
        muteChanges();
    }

    void flushed()
    {
        waitingForFlush_ = false;
        muteChanges();
    }

private:
    void muteChanges() { changesMuted_ = painting_ || waitingForFlush_; }

    void resizeToBox()
    {
        image_ = QImage(sizeFollowed_->size(), QImage::Format_RGB32);
        image_.fill(qcolorOf(clBtnFace));
        forgetRows();
    }

    void drawnOutsidePaint();

    PendingPaint::Widget* box_;
    QImage image_;
    bool painting_ = false;
    bool waitingForFlush_ = false;
};

namespace {

class NativePaintBox : public PendingPaint::Widget {
public:
    NativePaintBox() { setAttribute(Qt::WA_OpaquePaintEvent); }

    PaintBoxSurface* surface = nullptr;

    // What the screen shows is no longer what was drawn.
    void drawnOutsidePaint()
    {
        onlyCatchingUp_ = false;
        PendingPaint::add(this);
    }

    // The drawing goes straight onto the window, as through a window
    // device context; the window's own copy of its pixels catches up at
    // the box's next paint. Where the window cannot be drawn on directly,
    // the box is repainted at once instead.
    void flushToScreen() override
    {
        surface->flushed();
        if (!isVisible())
            return;
        if (CurrentDirectPresenter().present(*this, *surface->pixels())) {
            onlyCatchingUp_ = true;
            update();
            return;
        }
        const bool wasFlushing = std::exchange(flushing_, true);
        repaint();
        flushing_ = wasFlushing;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const PendingPaint::InsidePaint inside;
        // Every paint event runs OnPaint, as on the classic desktop, except
        // the ones that only bring to the window what a flush has already
        // shown.
        if (!flushing_ && !std::exchange(onlyCatchingUp_, false)) {
            auto* box = static_cast<TPaintBox*>(controlForWidget(this));
            surface->setPainting(true);
            Application->Dispatch([box] { box->Paint(); });
            surface->setPainting(false);
        }
        QPainter painter(this);
        painter.drawImage(0, 0, *surface->pixels());
    }

    // A box that changes size or comes back from hiding is painted afresh.
    void resizeEvent(QResizeEvent*) override { onlyCatchingUp_ = false; }
    void hideEvent(QHideEvent*) override { onlyCatchingUp_ = false; }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    bool flushing_ = false;
    bool onlyCatchingUp_ = false;
};

} // namespace

void PaintBoxSurface::drawnOutsidePaint() { static_cast<NativePaintBox*>(box_)->drawnOutsidePaint(); }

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
