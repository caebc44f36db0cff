#pragma once

#ifdef TINTOMAT_WITH_GTK_SHELL
#include "platform/capture/wayland/shell/ModalDialogHint.h"
#endif

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

// Tells the compositor that a box or dialog about to be shown is a modal
// dialog of its parent, where the compositor wants to be told (GNOME's).
inline void markModalDialog([[maybe_unused]] QWidget& dialog)
{
#ifdef TINTOMAT_WITH_GTK_SHELL
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    // A native window asked for on a dialog with a parent would give each of
    // the parent's widgets a native window too, as Qt does for a native
    // widget's siblings; only the dialog is to have one.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    dialog.winId();
    if (QWindow* window = dialog.windowHandle())
        markModalDialogWhenShown(*window);
#endif
}
