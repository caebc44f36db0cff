/*
 * wl-key-to-pixel: types keys on a wlroots compositor through a virtual
 * keyboard, as a keyboard would, and measures for each key how long it takes
 * until one pixel of the screen shows a new colour, read back through
 * screencopy. It is driven by lines on standard input:
 *
 *   keys X Y PAIRS    types "9" and BackSpace by turns, PAIRS times each,
 *                     into whatever window has the keyboard focus, and
 *                     watches the pixel (X, Y) of the first output
 *
 * and answers each key with "latency NANOSECONDS", the time from the press
 * being sent to the first frame of the output that shows the new colour, and
 * the command with "ok". Every key must change the pixel, and each key must
 * show the colour it showed in the first pair; otherwise it answers
 * "error MESSAGE". Each key is pressed only once the program has settled
 * after the one before it.
 *
 * One keyboard serves the whole run: a compositor hands a new keyboard's
 * keymap to the focused client with its first key, which would slow that key.
 */
#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "wl-tool.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

/* How long a key may take to show before the run is given up. */
#define KEY_TIMEOUT_NS 2000000000LL
/* The quiet after a key shows before the next one: whatever the program
 * still does after the pixel changed is done by then. */
#define SETTLE_MS 40

/* The two keys and nothing else: the least keymap a client compiles. */
static const char kKeymap[] =
    "xkb_keymap {\n"
    "  xkb_keycodes \"bench\" { minimum = 8; maximum = 255; <AE09> = 18; <BKSP> = 22; };\n"
    "  xkb_types \"bench\" { type \"ONE_LEVEL\" { modifiers = none; level_name[Level1] = \"Any\"; }; };\n"
    "  xkb_compat \"bench\" { };\n"
    "  xkb_symbols \"bench\" { key <AE09> { [ 9 ] }; key <BKSP> { [ BackSpace ] }; };\n"
    "};\n";
static const uint32_t kKeys[2] = {KEY_9, KEY_BACKSPACE};
static const char *const kKeyNames[2] = {"9", "BackSpace"};

static struct wl_display *display;
static struct wl_seat *seat;
static struct wl_shm *shm;
static struct wl_output *output;
static struct zwp_virtual_keyboard_manager_v1 *keyboard_manager;
static struct zwlr_screencopy_manager_v1 *screencopy;
static struct zwp_virtual_keyboard_v1 *keyboard;

static void sleep_ms(int milliseconds)
{
    const struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&pause, NULL);
}

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboard_manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0)
        screencopy = wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, version < 2 ? version : 2);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, wl_output_interface.name) == 0 && !output)
        output = wl_registry_bind(registry, name, &wl_output_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

/* One copy of a 1 x 1 region into a buffer that is kept while the
 * compositor asks for the same kind. */
struct copy {
    bool with_damage;
    bool done;
    bool failed;
    uint32_t pixel;
};

static struct wl_buffer *buffer;
static uint32_t *buffer_pixels;
static uint32_t buffer_format, buffer_width, buffer_height, buffer_stride;

static bool make_buffer(uint32_t format, uint32_t width, uint32_t height, uint32_t stride)
{
    if (buffer && format == buffer_format && width == buffer_width && height == buffer_height &&
        stride == buffer_stride)
        return true;
    if (buffer) {
        wl_buffer_destroy(buffer);
        munmap(buffer_pixels, (size_t)buffer_stride * buffer_height);
        buffer = NULL;
    }
    const size_t size = (size_t)stride * height;
    const int fd = memfd_create("wl-key-to-pixel", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)size) < 0)
        return false;
    buffer_pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (buffer_pixels == MAP_FAILED) {
        close(fd);
        return false;
    }
    struct wl_shm_pool *pool = wl_shm_create_pool(shm, fd, (int32_t)size);
    buffer = wl_shm_pool_create_buffer(pool, 0, (int32_t)width, (int32_t)height, (int32_t)stride, format);
    wl_shm_pool_destroy(pool);
    close(fd);
    buffer_format = format;
    buffer_width = width;
    buffer_height = height;
    buffer_stride = stride;
    return true;
}

static void frame_buffer(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t format, uint32_t width,
                         uint32_t height, uint32_t stride)
{
    struct copy *copy = data;
    if (!make_buffer(format, width, height, stride)) {
        copy->failed = copy->done = true;
        return;
    }
    if (copy->with_damage)
        zwlr_screencopy_frame_v1_copy_with_damage(frame, buffer);
    else
        zwlr_screencopy_frame_v1_copy(frame, buffer);
}

static void frame_flags(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t flags)
{
    (void)data;
    (void)frame;
    (void)flags;
}

static void frame_ready(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t sec_hi, uint32_t sec_lo,
                        uint32_t nsec)
{
    (void)frame;
    (void)sec_hi;
    (void)sec_lo;
    (void)nsec;
    struct copy *copy = data;
    /* The format's alpha or padding byte says nothing about the colour. */
    copy->pixel = buffer_pixels[0] & 0x00FFFFFFu;
    copy->done = true;
}

static void frame_failed(void *data, struct zwlr_screencopy_frame_v1 *frame)
{
    (void)frame;
    struct copy *copy = data;
    copy->failed = copy->done = true;
}

static void frame_damage(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t x, uint32_t y,
                         uint32_t width, uint32_t height)
{
    (void)data;
    (void)frame;
    (void)x;
    (void)y;
    (void)width;
    (void)height;
}

static void frame_dmabuf(void *data, struct zwlr_screencopy_frame_v1 *frame, uint32_t format, uint32_t width,
                         uint32_t height)
{
    (void)data;
    (void)frame;
    (void)format;
    (void)width;
    (void)height;
}

static void frame_buffer_done(void *data, struct zwlr_screencopy_frame_v1 *frame)
{
    (void)data;
    (void)frame;
}

static const struct zwlr_screencopy_frame_v1_listener frame_listener = {
    frame_buffer, frame_flags, frame_ready, frame_failed, frame_damage, frame_dmabuf, frame_buffer_done,
};

/* The pixel as the compositor's next frame of the output shows it; with
 * damage, the next frame in which anything changed, so that waiting for a
 * key's colour makes the compositor render nothing it would not have. */
static bool screen_pixel(int x, int y, bool with_damage, uint32_t *pixel)
{
    struct copy copy = {with_damage, false, false, 0};
    struct zwlr_screencopy_frame_v1 *frame =
        zwlr_screencopy_manager_v1_capture_output_region(screencopy, 0, output, x, y, 1, 1);
    zwlr_screencopy_frame_v1_add_listener(frame, &frame_listener, &copy);
    while (!copy.done)
        if (wl_display_dispatch(display) < 0)
            break;
    zwlr_screencopy_frame_v1_destroy(frame);
    *pixel = copy.pixel;
    return copy.done && !copy.failed;
}

static void send_key(int which, uint32_t state)
{
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), kKeys[which], state);
    wl_display_flush(display);
}

static bool type_pairs(int x, int y, int pairs)
{
    uint32_t shown = 0;
    uint32_t typed[2] = {0, 0};
    if (!screen_pixel(x, y, false, &shown)) {
        printf("error cannot copy the screen\n");
        return false;
    }
    for (int key = 0; key < 2 * pairs; ++key) {
        const int which = key % 2;
        const long long pressed = now_ns();
        send_key(which, WL_KEYBOARD_KEY_STATE_PRESSED);
        uint32_t now = shown;
        do {
            if (!screen_pixel(x, y, true, &now)) {
                printf("error cannot copy the screen\n");
                return false;
            }
            if (now == shown && now_ns() - pressed > KEY_TIMEOUT_NS) {
                printf("error the pixel did not change after %s\n", kKeyNames[which]);
                return false;
            }
        } while (now == shown);
        const long long showing = now_ns();
        send_key(which, WL_KEYBOARD_KEY_STATE_RELEASED);
        if (key < 2) {
            typed[which] = now;
        } else if (now != typed[which]) {
            printf("error the pixel showed another colour after %s than the first time\n", kKeyNames[which]);
            return false;
        }
        shown = now;
        printf("latency %lld\n", showing - pressed);
        fflush(stdout);
        sleep_ms(SETTLE_MS);
    }
    return true;
}

static bool give_keymap(void)
{
    const int fd = memfd_create("wl-key-to-pixel-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, kKeymap, sizeof kKeymap) != (ssize_t)sizeof kKeymap)
        return false;
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, sizeof kKeymap);
    close(fd);
    return wl_display_roundtrip(display) >= 0;
}

int main(void)
{
    display = wl_tool_connect("wl-key-to-pixel", global);
    if (!display)
        return 1;
    if (!keyboard_manager || !screencopy || !shm || !output || !seat) {
        fprintf(stderr, "wl-key-to-pixel: the compositor offers no virtual keyboard or no screencopy\n");
        return 1;
    }
    keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager, seat);
    if (!give_keymap()) {
        fprintf(stderr, "wl-key-to-pixel: cannot hand over the keymap\n");
        return 1;
    }
    printf("ok\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        int x = 0, y = 0, pairs = 0;
        if (sscanf(line, "keys %d %d %d", &x, &y, &pairs) != 3 || pairs < 1) {
            printf("error unknown command %s", line);
            fflush(stdout);
            continue;
        }
        if (!type_pairs(x, y, pairs)) {
            fflush(stdout);
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
