#pragma once

// Test-only access to the Qt side of the layer's controls: the widget a
// control stands on, the control that holds the keyboard focus, and where a
// control lies among its siblings. Program code never sees these.

#include "platform/controls/NativeControl.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace LayerProbe {

inline QWidget* widget(const TControl& control) { return control.native().widget.data(); }

// The control that holds the keyboard focus, or nullptr.
inline TControl* focusedControl()
{
    QWidget* focused = QApplication::focusWidget();
    return focused ? controlForWidget(focused) : nullptr;
}

inline QString focusedName()
{
    const TControl* control = focusedControl();
    return control ? QString::fromStdString(control->Name) : QStringLiteral("(none)");
}

// The control's place among the controls of its parent, counted from the
// bottom of the stack: Qt keeps a parent's children bottom first.
inline int stackingIndex(const TControl& control)
{
    QWidget* own = widget(control);
    int index = 0;
    for (QObject* child : own->parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || !controlForWidget(sibling) || controlForWidget(sibling)->native().widget != sibling)
            continue;
        if (sibling == own)
            return index;
        ++index;
    }
    return -1;
}

// What stands on the screen where the control is: the pixels of its window
// as last painted and flushed, read without painting anything.
inline QImage onScreen(const TControl& control)
{
    QWidget* own = widget(control);
    QWidget* window = own->window();
    const QPoint at = own->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), own->width(), own->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace LayerProbe
