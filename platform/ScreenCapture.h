#pragma once

#include "Types.h"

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
    // read, such as "Der Bildschirm kann nicht gelesen werden: ...".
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
};

// Makes the layer read the screen through capture; nullptr goes back to the
// backend picked at start-up.
void SetScreenCapture(std::shared_ptr<ScreenCapture> capture);

// The backend the layer reads the screen through now.
std::shared_ptr<ScreenCapture> CurrentScreenCapture();
