#pragma once

#include "platform/Types.h"

#include <functional>
#include <memory>
#include <vector>

// How the screen picker reads the screen: one backend per window system
// (X11's server reads, a Wayland screen cast fed by PipeWire, wlroots'
// screencopy), picked by the application object at start-up, and a null
// backend where nothing can read the screen. The interface is shaped for one
// picking session: it is started at the press on the picker button, asked on
// every tick for the pointer's hot spot and for pixels, and stopped at the
// release. A synchronous backend is ready as soon as it is started; a
// stream-fed one may first wait for the desktop's grant and its first frame,
// and says Pending until then.
//
// Everything is in the screen's own pixels, the physical ones, whatever
// scale factor the windows use. Every call comes on the GUI thread; a
// backend that receives frames on another thread hands them over itself.
class ScreenCapture {
public:
    enum class Status {
        // The hot spot and the pixels can be read now.
        Ready,
        // Still starting (a grant asked for, no frame yet): a tick has
        // nothing to sample and does nothing.
        Pending,
        // The screen cannot be read; failureText() says why. The session is
        // over: the next start() tries again from the beginning.
        Failed,
    };

    virtual ~ScreenCapture() = default;

    // Starts a picking session, or resumes one kept from an earlier press.
    // Never blocks on the desktop: a backend that must ask for a grant asks
    // and says Pending.
    virtual void start() = 0;
    // Ends the session's sampling. A backend may keep what it was granted,
    // for the next start(), until the program ends.
    virtual void stop() = 0;

    virtual Status status() = 0;
    // One German sentence for the error box naming why the screen cannot be
    // read, such as "Der Bildschirm kann nicht gelesen werden: ...". While
    // the session is Ready but gives no pixels, it names why none come.
    virtual String failureText() const = 0;

    // The pointer's hot spot while the session is Ready.
    virtual TPoint hotSpot() = 0;
    // The monitors. A pixel outside every one of them is off the screen.
    virtual std::vector<TRect> monitors() = 0;
    // Reads a rectangle that lies within the monitors' bounding rectangle
    // into pixels, row by row from the top; false when it cannot, after
    // which status() says Failed. A backend whose reads fail one at a time,
    // such as X11's when the server refuses one, may stay Ready.
    virtual bool read(const TRect& rect, std::vector<TColor>& pixels) = 0;

    using Delivery = std::function<void(const std::vector<TColor>& pixels)>;

    // The pixels of one tick: rect, which lies within the monitors' bounding
    // rectangle and holds everything the tick shows, handed to deliver row
    // by row from the top. A backend that reads at once delivers before it
    // returns, which is what this default does through read(); one that
    // waits for the compositor delivers from the event loop once the pixels
    // are in, and must not block meanwhile.
    //
    // A tick that gets no pixels writes nothing, so a backend says one of
    // two things by not delivering:
    //  - no pixels this tick (a copy that has not come, a stalled stream, a
    //    monitor it has no picture of yet): status() stays Ready, and
    //    failureText() names why, for the one box the picker shows once no
    //    tick of a drag has had pixels for 2 s;
    //  - failed: status() says Failed from then on.
    // Pixels that come after a later fetch() or stop() are not used; a
    // backend may drop such a fetch or deliver it late.
    virtual void fetch(const TRect& rect, const Delivery& deliver)
    {
        std::vector<TColor> pixels;
        if (read(rect, pixels))
            deliver(pixels);
    }
};

// The backend the application object reads the screen through; without one,
// a backend that cannot read the screen.
std::shared_ptr<ScreenCapture> CurrentScreenCapture();
