#include "ModalDialogHint.h"

#include "gtk-shell-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <cstring>

namespace {

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, gtk_shell1_interface.name) == 0)
        *static_cast<gtk_shell1**>(data) =
            static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
}

void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemoved};

struct GtkShell {
    wl_event_queue* queue = nullptr;
    gtk_shell1* shell = nullptr;
};

// Bound once, on a queue of its own so that Qt's dispatching never sees its
// objects; their events carry nothing this program needs and are dropped.
const GtkShell& gtkShell(wl_display* display)
{
    static const GtkShell bound = [display] {
        GtkShell found;
        found.queue = wl_display_create_queue(display);
        auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), found.queue);
        wl_registry* registry = wl_display_get_registry(wrapped);
        wl_registry_add_listener(registry, &kRegistryListener, &found.shell);
        wl_display_roundtrip_queue(display, found.queue);
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(wrapped);
        return found;
    }();
    return bound;
}

void markModalDialog(QWindow& window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    if (!display || !surface)
        return;
    const GtkShell& shell = gtkShell(display);
    if (!shell.shell)
        return;
    wl_display_dispatch_queue_pending(display, shell.queue);
    gtk_surface1* modal = gtk_shell1_get_gtk_surface(shell.shell, surface);
    gtk_surface1_set_modal(modal);
    // Version 1 has no request to let go of it: forget it on this side only.
    gtk_surface1_destroy(modal);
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
            deleteLater();
        }
        return false;
    }
};

} // namespace

void markModalDialogWhenShown(QWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    window.installEventFilter(new MarkOnFirstExpose(&window));
}
