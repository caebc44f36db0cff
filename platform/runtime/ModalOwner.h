#pragma once

#include <QApplication>
#include <QWidget>

// The window a modal box or dialog belongs to: the active one, or when none
// is active (a Wayland compositor that has not yet given the program the
// focus) the first of the program's shown windows. Compositors place a
// window only by its parent, so a box without one lands anywhere.
inline QWidget* modalOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !(window->windowFlags() & Qt::Popup))
            return window;
    }
    return nullptr;
}
