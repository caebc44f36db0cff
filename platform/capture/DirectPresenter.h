#pragma once

#include <memory>

class QImage;
class QWidget;

// Puts what was drawn into a widget outside a paint event on the screen at
// once, without a paint event, as drawing through a window device context
// does: one for each window system that allows it, picked by the
// application object at start-up. Where none does, or a widget cannot be
// presented directly, the widget is repainted through Qt instead.
class DirectPresenter {
public:
    virtual ~DirectPresenter() = default;

    // Puts the widget's pixels, the widget's size, at its place on its
    // window, only where no other widget covers it. False when they cannot
    // be put there; the caller then repaints the widget.
    virtual bool present(QWidget& widget, const QImage& pixels) = 0;

    // Hands what present() has put since the last call to the window
    // system, without waiting for it.
    virtual void send() = 0;
};

// The application object's presenter; never null: without a direct one it
// presents nothing, so that every widget is repainted.
DirectPresenter& CurrentDirectPresenter();
