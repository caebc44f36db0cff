/*
 * Hangs an event filter on the window, which at the first expose looks up the Wayland surface,
 * marks it modal through gtk_shell1 and then removes itself.
 */
#include "ModalDialogHint.h"

#include "platform/capture/wayland/OwnQueueGlobal.h"
#include "gtk-shell-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

// Its events carry nothing this program needs and are dropped.
gtk_shell1* gtkShell(wl_display* display)
{
    // Bound once, on the first call; later calls reuse this binding whatever display they pass.
    static const OwnQueueGlobal bound = bindOnOwnQueue(display, gtk_shell1_interface, 1);
    // Handles only events already queued, so it does not wait for the compositor; without it they
    // would pile up on this queue.
    wl_display_dispatch_queue_pending(display, bound.queue);
    return static_cast<gtk_shell1*>(bound.proxy);
}

void markModalDialog(QWindow& window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    if (!display || !surface)
        return;
    gtk_shell1* shell = gtkShell(display);
    if (!shell)
        return;
    gtk_surface1* modal = gtk_shell1_get_gtk_surface(shell, surface);
    gtk_surface1_set_modal(modal);
    // Version 1 has no request to let go of it: forget it on this side only.
    gtk_surface1_destroy(modal);
    // Requests sit in the client's buffer until a flush, and this one has to leave before the
    // window's first picture.
    wl_display_flush(display);
}

class MarkOnFirstExpose : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            markModalDialog(*static_cast<QWindow*>(watched));
            watched->removeEventFilter(this);
            // The filter is still running here, so it can't be deleted on the spot.
            deleteLater();
        }
        // The window still has to handle the expose itself.
        return false;
    }
};

} // namespace

void markModalDialogWhenShown(QWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    // The window owns the filter, so one that is never exposed takes the filter with it.
    window.installEventFilter(new MarkOnFirstExpose(&window));
}
