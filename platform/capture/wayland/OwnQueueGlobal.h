#pragma once

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// A global of the compositor bound on Qt's own Wayland connection, but on an
// event queue of the program's own, so that Qt's dispatching never sees the
// objects made from it and their events wait until the program dispatches
// them. The proxy is null where the compositor does not offer the interface.
// Inline, for each folder of the layer that speaks to Qt's connection
// (shell/, foreign/), whichever of them the build has.
struct OwnQueueGlobal {
    wl_event_queue* queue = nullptr;
    void* proxy = nullptr;
};

namespace own_queue_detail {

struct Wanted {
    const wl_interface* interface;
    std::uint32_t version;
    void* proxy = nullptr;
};

inline void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t offered)
{
    auto* wanted = static_cast<Wanted*>(data);
    if (!wanted->proxy && std::strcmp(interface, wanted->interface->name) == 0)
        wanted->proxy = wl_registry_bind(registry, name, wanted->interface, std::min(wanted->version, offered));
}

inline void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

inline constexpr wl_registry_listener kRegistryListener{onGlobal, onGlobalRemoved};

} // namespace own_queue_detail

// Binds the global: one round trip on the new queue. Callers bind once and
// keep what they get.
inline OwnQueueGlobal bindOnOwnQueue(wl_display* display, const wl_interface& interface, std::uint32_t version)
{
    OwnQueueGlobal bound;
    bound.queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), bound.queue);
    own_queue_detail::Wanted wanted{&interface, version};
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_registry_add_listener(registry, &own_queue_detail::kRegistryListener, &wanted);
    wl_display_roundtrip_queue(display, bound.queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    bound.proxy = wanted.proxy;
    return bound;
}
