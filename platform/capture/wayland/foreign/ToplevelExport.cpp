/*
 * Turns a Qt window's Wayland surface into an xdg-foreign handle. exportedToplevelHandle checks
 * the platform and the toplevel role, then answers from the one kept export or makes a new one.
 * The request goes out on an exporter bound to its own event queue, and a round trip on that queue
 * runs the listener that stores the handle. Each export is a QObject child of its window and a
 * file-wide QPointer tracks it, so the window's end both withdraws the export and clears the
 * pointer.
 */
#include "ToplevelExport.h"

#include "platform/capture/wayland/OwnQueueGlobal.h"
#include "xdg-foreign-unstable-v1-client-protocol.h"
#include "xdg-foreign-unstable-v2-client-protocol.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

// One exported surface. A child of its window, so that the export ends with
// the window; the compositor keeps the handle valid until then.
class ExportedToplevel : public QObject {
public:
    ExportedToplevel(QWindow& window, wl_surface* surface) : QObject(&window), surface(surface) {}
    ~ExportedToplevel() override
    {
        if (exportedV2_)
            zxdg_exported_v2_destroy(exportedV2_);
        if (exportedV1_)
            zxdg_exported_v1_destroy(exportedV1_);
    }
    ExportedToplevel(const ExportedToplevel&) = delete;
    ExportedToplevel& operator=(const ExportedToplevel&) = delete;

    void exportThrough(zxdg_exporter_v2* exporter)
    {
        exportedV2_ = zxdg_exporter_v2_export_toplevel(exporter, surface);
        zxdg_exported_v2_add_listener(exportedV2_, &kListenerV2, this);
    }
    void exportThrough(zxdg_exporter_v1* exporter)
    {
        exportedV1_ = zxdg_exporter_v1_export(exporter, surface);
        zxdg_exported_v1_add_listener(exportedV1_, &kListenerV1, this);
    }

    wl_surface* const surface;
    // Empty until the compositor's handle event has been dispatched, which is how a missing answer
    // is recognised.
    std::string handle;

private:
    // The handle events of both protocol versions differ only in the proxy's type, so one template
    // fills both listeners.
    template <class Exported>
    static void onHandle(void* data, Exported*, const char* handle)
    {
        static_cast<ExportedToplevel*>(data)->handle = handle;
    }
    static constexpr zxdg_exported_v2_listener kListenerV2{&ExportedToplevel::onHandle<zxdg_exported_v2>};
    static constexpr zxdg_exported_v1_listener kListenerV1{&ExportedToplevel::onHandle<zxdg_exported_v1>};

    zxdg_exported_v2* exportedV2_ = nullptr;
    zxdg_exported_v1* exportedV1_ = nullptr;
};

// One export for the whole program: asking for another window replaces it.
QPointer<ExportedToplevel> kept;

const OwnQueueGlobal& exporterV2(wl_display* display)
{
    // Bound at the first call and kept, even when the proxy is null, so later calls cost no round
    // trip and their display argument has no effect.
    static const OwnQueueGlobal bound = bindOnOwnQueue(display, zxdg_exporter_v2_interface, 1);
    return bound;
}

// Reached only when v2 has no proxy.
const OwnQueueGlobal& exporterV1(wl_display* display)
{
    static const OwnQueueGlobal bound = bindOnOwnQueue(display, zxdg_exporter_v1_interface, 1);
    return bound;
}

// Exports through the newest exporter the compositor offers and waits for
// the handle; null where it offers none.
ExportedToplevel* exportToplevel(QWindow& window, wl_display* display, wl_surface* surface)
{
    wl_event_queue* queue = nullptr;
    auto* made = new ExportedToplevel(window, surface);
    if (const OwnQueueGlobal& v2 = exporterV2(display); v2.proxy) {
        made->exportThrough(static_cast<zxdg_exporter_v2*>(v2.proxy));
        queue = v2.queue;
    } else if (const OwnQueueGlobal& v1 = exporterV1(display); v1.proxy) {
        made->exportThrough(static_cast<zxdg_exporter_v1*>(v1.proxy));
        queue = v1.queue;
    } else {
        delete made;
        return nullptr;
    }
    // The new export inherits the exporter's queue, so its handle event arrives there and not in
    // Qt's dispatching; this blocks until the compositor has answered.
    wl_display_roundtrip_queue(display, queue);
    return made;
}

} // namespace

std::string exportedToplevelHandle(QWindow& window, std::string& failure)
{
    // Off Wayland failure is left as the caller passed it.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    // The compositor takes the export of a surface that is no toplevel for a
    // protocol error, which ends the connection.
    if (!display || !surface || !native->nativeResourceForWindow("xdg_toplevel", &window)) {
        failure = "the window is not shown as an xdg-shell toplevel";
        return {};
    }
    // A window shown again has a new surface, which needs an export of its own.
    if (kept && kept->parent() == &window && kept->surface == surface)
        return kept->handle;
    // Ends the export of another window or of an older surface; does nothing when kept is null.
    delete kept.data();
    ExportedToplevel* made = exportToplevel(window, display, surface);
    if (!made) {
        failure = "the compositor offers no xdg-foreign exporter (zxdg_exporter_v2 or v1)";
        return {};
    }
    if (made->handle.empty()) {
        failure = "the compositor gave no handle for the exported toplevel";
        // The window already owns made, so without this a useless export would stay until the
        // window goes.
        delete made;
        return {};
    }
    kept = made;
    return made->handle;
}
