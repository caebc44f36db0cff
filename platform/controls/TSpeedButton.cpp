/*
 * Builds the speed button on a QToolButton and hands its glyph and flat look straight to that
 * widget, keeping no copy in the control.
 */
#include "TSpeedButton.h"

#include "TBitmap.h"
#include "platform/runtime/AccessibleRole.h"
#include "NativeControl.h"
#include "QtColour.h"

#include <QToolButton>

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner, makeNative(new QToolButton))
{
    auto* button = widgetOf<QToolButton>(*this);
    // A QToolButton would otherwise accept the focus from the Tab key.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without the focus, a screen reader's press action is the one way to
    // it besides the mouse.
    setAccessibleRole(*button, QAccessible::Button);
    setAccessiblePressAction(*button);
}

void TSpeedButton::SetGlyph(const TBitmap& glyph)
{
    auto* button = widgetOf<QToolButton>(*this);
    const QImage image = withTransparentColour(qimageOf(glyph), glyph.TransparentColor());
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    // Matches the icon to the picture's own size; the style's default size would shrink a larger
    // glyph.
    button->setIconSize(image.size());
}

void TSpeedButton::SetFlat(bool flat) { widgetOf<QToolButton>(*this)->setAutoRaise(flat); }
