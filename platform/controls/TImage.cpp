/*
 * Draws a bitmap on a plain Qt widget and creates that bitmap on first use. The picture's OnChange
 * leads to pictureChanged, which marks the cached transparent copy stale and asks for a repaint.
 * The next transparent paint rebuilds the copy; opaque paints draw the picture directly.
 */
#include "TImage.h"

#include "TBitmap.h"
#include "platform/runtime/AccessibleRole.h"
#include "NativeControl.h"
#include "QtColour.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class NativeImage : public QWidget {
public:
    NativeImage()
    {
        setMouseTracking(true);
        setAccessibleRole(*this, QAccessible::Graphic);
    }

    // A transparent picture as drawn, refreshed when the picture changes.
    QImage shown;
    bool stale = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto* image = static_cast<TImage*>(controlForWidget(this));
        // Comes before Picture(), which would create a bitmap and request another repaint from
        // inside this one.
        if (!image->HasPicture())
            return;
        const TBitmap& picture = image->Picture();
        QPainter painter(this);
        if (!image->Transparent()) {
            painter.drawImage(0, 0, qimageOf(picture));
            return;
        }
        if (stale) {
            shown = withTransparentColour(qimageOf(picture), picture.TransparentColor());
            stale = false;
        }
        painter.drawImage(0, 0, shown);
    }

    // An ignored press would go on to the parent widget.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

TImage::TImage(TComponent* owner) : TControl(owner, makeNative(new NativeImage)) {}

// Defined here because unique_ptr needs the complete TBitmap to delete it.
TImage::~TImage() = default;

bool TImage::HasPicture() const { return picture_ != nullptr; }

TBitmap& TImage::Picture()
{
    if (!picture_) {
        picture_ = std::make_unique<TBitmap>();
        picture_->SetSize(Width(), Height());
        // Hooked up after SetSize, so the new picture is reported once, by the call below.
        picture_->OnChange = [this] { pictureChanged(); };
        pictureChanged();
    }
    return *picture_;
}

TCanvas& TImage::Canvas() { return Picture().Canvas(); }

void TImage::LoadPicture(int width, int height, const std::vector<TColor>& pixels)
{
    Picture().LoadFromPixels(width, height, pixels);
    if (autoSize_)
        SetBounds(Left(), Top(), width, height);
}

void TImage::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    pictureChanged();
}

void TImage::pictureChanged()
{
    auto* widget = static_cast<NativeImage*>(native().widget.data());
    widget->stale = true;
    widget->update();
}
