/*
 * Draws a panel as a plain Qt widget that keeps no state of its own: at each paint it looks up the
 * TPanel behind it and reads the colour, bevel and background flag from there. The setters
 * therefore only store a value and ask for a repaint, which Qt carries out later.
 */
#include "TPanel.h"

#include "platform/runtime/AccessibleRole.h"
#include "NativeControl.h"
#include "QtColour.h"

#include <QPainter>
#include <QWidget>

namespace {

class NativePanel : public QWidget {
public:
    NativePanel() { setAccessibleRole(*this, QAccessible::Pane); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto* panel = static_cast<const TPanel*>(controlForWidget(this));
        QPainter painter(this);
        // Left unfilled, the panel lets its parent's background show through inside the bevel.
        if (!panel->ParentBackground())
            painter.fillRect(rect(), qcolorOf(panel->Color()));
        drawBevel(painter, panel->BevelOuter());
    }

private:
    void drawBevel(QPainter& painter, TBevelCut bevel)
    {
        if (bevel == TBevelCut::bvNone)
            return;
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const QColor topLeft = bevel == TBevelCut::bvRaised ? light : dark;
        const QColor bottomRight = bevel == TBevelCut::bvRaised ? dark : light;
        // The last pixel column and row: a panel 100 wide has its right edge at x = 99.
        const int right = width() - 1;
        const int bottom = height() - 1;
        painter.setPen(topLeft);
        painter.drawLine(0, 0, right, 0);
        painter.drawLine(0, 0, 0, bottom);
        // Drawn second, so the top-right and bottom-left corner pixels, which both pens touch,
        // take this colour.
        painter.setPen(bottomRight);
        painter.drawLine(right, 0, right, bottom);
        painter.drawLine(0, bottom, right, bottom);
    }
};

} // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner, makeNative(new NativePanel))
{
    native().widget->setFocusPolicy(Qt::NoFocus);
}

void TPanel::SetColor(TColor colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    native().widget->update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    bevel_ = bevel;
    native().widget->update();
}

void TPanel::SetParentBackground(bool parentBackground)
{
    parentBackground_ = parentBackground;
    native().widget->update();
}
