#include "TPaintBox.h"

#include "TApplication.h"
#include "TCanvas.h"
#include "private/CanvasSurface.h"
#include "private/NativeControl.h"
#include "private/PendingPaint.h"
#include "private/QtColour.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

// The box's pixels as they stand on the screen. Drawing outside a paint
// event marks them for the boundary to flush.
class PaintBoxSurface : public ImageSurface {
public:
    explicit PaintBoxSurface(QWidget* widget) : widget_(widget) {}

    QImage* pixels() override
    {
        if (image.size() != widget_->size()) {
            image = QImage(widget_->size(), QImage::Format_RGB32);
            image.fill(qcolorOf(clBtnFace));
        }
        return &image;
    }

    void changed() override
    {
        if (!painting)
            PendingPaint::add(widget_);
    }

    bool painting = false;

private:
    QWidget* widget_;
};

namespace {

class NativePaintBox : public QWidget {
public:
    NativePaintBox() { setAttribute(Qt::WA_OpaquePaintEvent); }

    PaintBoxSurface* surface = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const PendingPaint::InsidePaint inside;
        // Every paint event runs OnPaint, as on the classic desktop; only
        // the boundary's own flush shows the drawing as it stands.
        if (!PendingPaint::isFlushing(this)) {
            auto* box = static_cast<TPaintBox*>(controlForWidget(this));
            surface->painting = true;
            Application->Dispatch([box] { box->Paint(); });
            surface->painting = false;
        }
        QPainter painter(this);
        painter.drawImage(0, 0, *surface->pixels());
    }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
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
