/*
 * wl-virtual-pointer WIDTH HEIGHT: one virtual pointer on a wlroots
 * compositor, driven by lines on standard input, for the end-to-end tests:
 *
 *   move X Y      moves to (X, Y) of the layout, which is WIDTH x HEIGHT
 *   extent W H    takes the layout as W x H from now on, as after an
 *                 output was added or turned
 *   press         presses the left button
 *   release       releases it
 *
 * Each line is answered with "ok" once the compositor has handled it. A
 * headless compositor's seat has no pointer until a virtual one exists, and
 * the first events of a new one are lost, so the tool starts with a few moves
 * of its own and keeps the one pointer for the whole run.
 */
#include "wl-tool.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static struct zwlr_virtual_pointer_manager_v1 *manager;
static struct wl_seat *seat;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: wl-virtual-pointer WIDTH HEIGHT\n");
        return 2;
    }
    uint32_t width = (uint32_t)atoi(argv[1]);
    uint32_t height = (uint32_t)atoi(argv[2]);
    struct wl_display *display = wl_tool_connect("wl-virtual-pointer", global);
    if (!display)
        return 1;
    if (!manager) {
        fprintf(stderr, "wl-virtual-pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    for (int i = 0; i < 5; ++i) {
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)i, 0, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
    }
    printf("ok\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        unsigned x = 0, y = 0;
        if (sscanf(line, "extent %u %u", &x, &y) == 2) {
            width = x;
            height = y;
            printf("ok\n");
            fflush(stdout);
            continue;
        }
        if (sscanf(line, "move %u %u", &x, &y) == 2) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
        } else if (strncmp(line, "press", 5) == 0) {
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        } else if (strncmp(line, "release", 7) == 0) {
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            fprintf(stderr, "wl-virtual-pointer: unknown command %s", line);
            printf("error\n");
            fflush(stdout);
            continue;
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "wl-virtual-pointer: the compositor went away\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
