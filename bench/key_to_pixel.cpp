// Types keys into a window with XTEST, as a keyboard would, and measures for
// each key how long it takes until one pixel of the window shows a new colour
// on the X server's screen. Optionally it also counts, with the RECORD
// extension, the X requests the window's client writes for each key.
//
//   key_to_pixel WINDOW X Y PAIRS [--count] [KEY_A KEY_B]
//
// WINDOW is a top-level window id, X Y a pixel in its client coordinates.
// The window gets the keyboard focus; then KEY_A and KEY_B ("9" and
// "BackSpace" unless given) are typed by turns, PAIRS times each. Every key
// must change the pixel, and each key must show the colour it showed in the
// first pair. Each key is pressed only once the program has settled after the one
// before it.
//
// Without --count it prints one line per key: "latency NANOSECONDS", the time
// from the press being sent to the new colour on the screen, polled with
// GetImage as fast as the server answers.
// With --count it prints one line per key: "requests COUNT BYTES", what the
// window's client wrote from the press until the next key, and at the end
// one line per kind of request, "kind NAME COUNT BYTES", added up over all
// keys. Counting slows the client down, so its latencies are not printed.

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

#include <poll.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// How long a key may take to show before the run is given up.
constexpr long long kKeyTimeoutNs = 2'000'000'000;
// The quiet the program gets after a key shows before the next one comes:
// whatever it still does after the pixel has changed (a repaint it put off to
// the event loop) is done by then and counted with the key.
constexpr int kSettleMs = 40;
constexpr int kFocusSettleMs = 200;

long long nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "key_to_pixel: %s\n", message.c_str());
    std::exit(1);
}

// The pixel as the screen shows it, read from the root window so that what
// counts is what the server has put on the screen.
unsigned long screenPixel(Display* display, int rootX, int rootY)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), rootX, rootY, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        fail("cannot read the screen");
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// The client's X requests, taken from the RECORD extension on a connection of
// their own, and added up by kind.
class RequestCounter {
public:
    RequestCounter(Display* control, XID clientResource) : control_(control)
    {
        int major = 0;
        int minor = 0;
        if (!XRecordQueryVersion(control, &major, &minor))
            fail("the X server has no RECORD extension");
        data_ = XOpenDisplay(DisplayString(control));
        if (!data_)
            fail("cannot open a second connection for RECORD");
        nameExtensions();
        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = 1;
        range->core_requests.last = 127;
        range->ext_requests.ext_major.first = 128;
        range->ext_requests.ext_major.last = 255;
        range->ext_requests.ext_minor.first = 0;
        range->ext_requests.ext_minor.last = 0xFFFF;
        XRecordClientSpec client = clientResource;
        context_ = XRecordCreateContext(control, 0, &client, 1, &range, 1);
        XFree(range);
        if (!context_)
            fail("cannot create a RECORD context");
        XSync(control, False);
        if (!XRecordEnableContextAsync(data_, context_, &RequestCounter::intercepted,
                                       reinterpret_cast<XPointer>(this)))
            fail("cannot enable the RECORD context");
    }

    ~RequestCounter()
    {
        XRecordDisableContext(control_, context_);
        XRecordFreeContext(control_, context_);
        XFlush(control_);
        XCloseDisplay(data_);
    }

    RequestCounter(const RequestCounter&) = delete;
    RequestCounter& operator=(const RequestCounter&) = delete;

    // Takes in what the server has sent on the data connection so far.
    void collect() { XRecordProcessReplies(data_); }

    // Collects for the given time; the data arrives on its own connection.
    void collectFor(int milliseconds)
    {
        const long long end = nowNs() + milliseconds * 1'000'000LL;
        for (long long now = nowNs(); now < end; now = nowNs()) {
            pollfd fd{ConnectionNumber(data_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>((end - now) / 1'000'000 + 1));
            collect();
        }
    }

    // The requests and their bytes since the last call.
    std::pair<long, long> takeSinceLast()
    {
        collect();
        const std::pair<long, long> since{requests_ - reportedRequests_, bytes_ - reportedBytes_};
        reportedRequests_ = requests_;
        reportedBytes_ = bytes_;
        return since;
    }

    void printKinds() const
    {
        for (const auto& [name, kind] : kinds_)
            std::printf("kind %s %ld %ld\n", name.c_str(), kind.count, kind.bytes);
    }

private:
    struct Kind {
        long count = 0;
        long bytes = 0;
    };

    static void intercepted(XPointer self, XRecordInterceptData* data)
    {
        if (data->category == XRecordFromClient && data->data_len > 0)
            reinterpret_cast<RequestCounter*>(self)->add(data->data, data->data_len * 4L);
        XRecordFreeData(data);
    }

    void add(const unsigned char* request, long bytes)
    {
        ++requests_;
        bytes_ += bytes;
        Kind& kind = kinds_[kindOf(request[0], request[1])];
        ++kind.count;
        kind.bytes += bytes;
    }

    std::string kindOf(unsigned char major, unsigned char minor) const
    {
        if (major < 128) {
            char name[16];
            std::snprintf(name, sizeof name, "core-%u", major);
            return coreName(major, name);
        }
        const auto extension = extensions_.find(major);
        const std::string prefix = extension == extensions_.end() ? "ext-" + std::to_string(major) : extension->second;
        return prefix + ":" + std::to_string(minor);
    }

    static std::string coreName(unsigned char major, const char* fallback)
    {
        switch (major) {
        case X_ChangeWindowAttributes: return "ChangeWindowAttributes";
        case X_GetWindowAttributes: return "GetWindowAttributes";
        case X_GetGeometry: return "GetGeometry";
        case X_QueryTree: return "QueryTree";
        case X_InternAtom: return "InternAtom";
        case X_ChangeProperty: return "ChangeProperty";
        case X_GetProperty: return "GetProperty";
        case X_SendEvent: return "SendEvent";
        case X_GetInputFocus: return "GetInputFocus";
        case X_SetInputFocus: return "SetInputFocus";
        case X_CreatePixmap: return "CreatePixmap";
        case X_FreePixmap: return "FreePixmap";
        case X_CreateGC: return "CreateGC";
        case X_ChangeGC: return "ChangeGC";
        case X_SetClipRectangles: return "SetClipRectangles";
        case X_FreeGC: return "FreeGC";
        case X_ClearArea: return "ClearArea";
        case X_CopyArea: return "CopyArea";
        case X_PolyFillRectangle: return "PolyFillRectangle";
        case X_PutImage: return "PutImage";
        case X_GetImage: return "GetImage";
        case X_QueryPointer: return "QueryPointer";
        case X_ConfigureWindow: return "ConfigureWindow";
        case X_NoOperation: return "NoOperation";
        default: return fallback;
        }
    }

    // The major opcodes of the server's extensions, so that a request reads
    // as "MIT-SHM:3" rather than a bare number.
    void nameExtensions()
    {
        int count = 0;
        char** names = XListExtensions(control_, &count);
        for (int i = 0; i < count; ++i) {
            int major = 0;
            int event = 0;
            int error = 0;
            if (XQueryExtension(control_, names[i], &major, &event, &error))
                extensions_[static_cast<unsigned char>(major)] = names[i];
        }
        XFreeExtensionList(names);
    }

    Display* control_;
    Display* data_ = nullptr;
    XRecordContext context_ = 0;
    long requests_ = 0;
    long bytes_ = 0;
    long reportedRequests_ = 0;
    long reportedBytes_ = 0;
    std::map<unsigned char, std::string> extensions_;
    std::map<std::string, Kind> kinds_;
};

KeyCode keycodeOf(Display* display, const char* name)
{
    const KeySym symbol = XStringToKeysym(name);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (!code)
        fail(std::string("no key for ") + name);
    return code;
}

void sleepMs(int milliseconds)
{
    const timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
    nanosleep(&pause, nullptr);
}

struct Options {
    Window window = 0;
    int x = 0;
    int y = 0;
    int pairs = 0;
    bool count = false;
    const char* keys[2] = {"9", "BackSpace"};
};

Options parse(int argc, char** argv)
{
    std::vector<const char*> positional;
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--count") == 0)
            options.count = true;
        else
            positional.push_back(argv[i]);
    }
    if (positional.size() != 4 && positional.size() != 6) {
        std::fprintf(stderr, "usage: %s WINDOW X Y PAIRS [--count] [KEY_A KEY_B]\n", argv[0]);
        std::exit(2);
    }
    options.window = std::strtoul(positional[0], nullptr, 0);
    options.x = std::atoi(positional[1]);
    options.y = std::atoi(positional[2]);
    options.pairs = std::atoi(positional[3]);
    if (positional.size() == 6) {
        options.keys[0] = positional[4];
        options.keys[1] = positional[5];
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        fail("the X server has no XTEST extension");

    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, options.window, DefaultRootWindow(display), options.x, options.y, &rootX,
                               &rootY, &child))
        fail("the window is not on this screen");
    XSetInputFocus(display, options.window, RevertToParent, CurrentTime);
    XSync(display, False);
    sleepMs(kFocusSettleMs);

    const KeyCode keys[2] = {keycodeOf(display, options.keys[0]), keycodeOf(display, options.keys[1])};
    auto counter = options.count ? std::make_unique<RequestCounter>(display, options.window) : nullptr;
    unsigned long shown = screenPixel(display, rootX, rootY);
    // The colours the two keys of the first pair showed; every pair after it
    // must show the same.
    unsigned long typed[2] = {0, 0};
    for (int key = 0; key < 2 * options.pairs; ++key) {
        const int which = key % 2;
        if (counter)
            counter->takeSinceLast();
        const long long pressed = nowNs();
        XTestFakeKeyEvent(display, keys[which], True, CurrentTime);
        XFlush(display);
        unsigned long now = shown;
        while ((now = screenPixel(display, rootX, rootY)) == shown)
            if (nowNs() - pressed > kKeyTimeoutNs)
                fail(std::string("the pixel did not change after ") + options.keys[which]);
        const long long showing = nowNs();
        XTestFakeKeyEvent(display, keys[which], False, CurrentTime);
        XFlush(display);
        if (key < 2)
            typed[which] = now;
        else if (now != typed[which])
            fail(std::string("the pixel showed another colour after ") + options.keys[which] + " than the first time");
        shown = now;
        if (counter) {
            counter->collectFor(kSettleMs);
            const auto [requests, bytes] = counter->takeSinceLast();
            std::printf("requests %ld %ld\n", requests, bytes);
        } else {
            std::printf("latency %lld\n", showing - pressed);
            sleepMs(kSettleMs);
        }
    }
    if (counter)
        counter->printKinds();
    counter.reset();
    XCloseDisplay(display);
    return 0;
}
