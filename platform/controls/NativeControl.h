#pragma once

// Qt side of a control. Only the layer's own sources include this.

#include "TControl.h"

#include <QPointer>
#include <QWidget>

struct NativeControl {
    explicit NativeControl(QWidget* widget);
    virtual ~NativeControl();

    QPointer<QWidget> widget;
    TControl* control = nullptr;
};

// The control a widget stands for, or the nearest such ancestor's.
TControl* controlForWidget(QWidget* widget);

// Builds the native part of a control around a freshly made widget.
template <class Widget>
std::unique_ptr<NativeControl> makeNative(Widget* widget)
{
    return std::make_unique<NativeControl>(widget);
}

template <class Widget>
Widget* widgetOf(const TControl& control)
{
    return static_cast<Widget*>(control.native().widget.data());
}
