#pragma once

#include "platform/capture/wayland/shell/ModalDialogHint.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

// Tells the compositor that a box or dialog about to be shown is a modal
// dialog of its parent, where the compositor wants to be told (GNOME's).
inline void markModalDialog(QWidget& dialog)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    dialog.winId();
    if (QWindow* window = dialog.windowHandle())
        markModalDialogWhenShown(*window);
}
