/*
 * What the Wayland test tools share: a monotonic clock for the events they
 * send and the connection to the compositor with its globals bound.
 */
#ifndef TINTOMAT_WL_TOOL_H
#define TINTOMAT_WL_TOOL_H

#include <wayland-client.h>

#include <stdint.h>
#include <stdio.h>
#include <time.h>

static inline long long now_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static inline uint32_t now_ms(void)
{
    return (uint32_t)(now_ns() / 1000000);
}

typedef void (*wl_tool_global_handler)(void *data, struct wl_registry *registry, uint32_t name,
                                       const char *interface, uint32_t version);

static inline void wl_tool_global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

/* The registry's listener lives as long as the tool. */
static struct wl_registry_listener wl_tool_registry_listener = {NULL, wl_tool_global_remove};

/* Connects to the compositor and lets GLOBAL bind what it offers, by one
 * round trip; NULL, said on standard error in TOOL's name, without one. */
static inline struct wl_display *wl_tool_connect(const char *tool, wl_tool_global_handler global)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "%s: no Wayland display\n", tool);
        return NULL;
    }
    wl_tool_registry_listener.global = global;
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &wl_tool_registry_listener, NULL);
    wl_display_roundtrip(display);
    return display;
}

#endif
