#include "PortalParentWindow.h"

#ifdef TINTOMAT_WITH_XDG_FOREIGN
#include "platform/capture/wayland/foreign/ToplevelExport.h"
#endif

#include <QGuiApplication>
#include <QString>
#include <QWindow>

namespace {

// The main window is the one no other window of the program stands over:
// the window with the focus, or the one it is a dialog of; without a focus,
// the shown top-level window that is no dialog.
QWindow* mainWindow()
{
    QWindow* window = QGuiApplication::focusWindow();
    while (window && window->transientParent())
        window = window->transientParent();
    if (window)
        return window;
    for (QWindow* candidate : QGuiApplication::topLevelWindows())
        if (candidate->isVisible() && !candidate->transientParent() && candidate->type() == Qt::Window)
            return candidate;
    return nullptr;
}

} // namespace

PortalParentWindow MainWindowAsPortalParent()
{
    PortalParentWindow parent;
    QWindow* window = mainWindow();
    const QString platform = QGuiApplication::platformName();
    if (!window) {
        if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
            parent.failure = "the program shows no main window";
        return parent;
    }
    if (platform == QLatin1String("xcb")) {
        parent.handle = QStringLiteral("x11:%1").arg(window->winId(), 0, 16).toStdString();
        return parent;
    }
#ifdef TINTOMAT_WITH_XDG_FOREIGN
    if (const std::string exported = exportedToplevelHandle(*window, parent.failure); !exported.empty())
        parent.handle = "wayland:" + exported;
#else
    if (platform.startsWith(QLatin1String("wayland")))
        parent.failure = "the program is built without xdg-foreign";
#endif
    return parent;
}
