#pragma once

#include "platform/capture/ScreenCapture.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

class TBitmap;

// A cursor number: crDefault, or one registered with SetCursorImage.
using TCursor = int;
constexpr TCursor crDefault = 0;

// The desktop as the program sees it.
class TScreen {
public:
    // The resolution the desktop asks programs to lay out for.
    int PixelsPerInch() const;
    // The rectangle that holds every monitor.
    TRect DesktopRect() const;

    // Registers cursor number index from a picture, its transparency mask
    // (row-major like the picture; true = transparent) and its hot spot. An
    // empty picture removes the entry and stores nothing.
    void SetCursorImage(TCursor index, const TBitmap& picture, const std::vector<bool>& transparentMask,
                        TPoint hotSpot);
    bool HasCursorImage(TCursor index) const;

    // The application-wide cursor. Anything but crDefault shows that cursor
    // over all the program's windows in place of each control's own; a
    // number with no picture shows the standard arrow. crDefault gives every
    // control its own cursor back.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // A session of reading the screen's pixels, through the current screen
    // capture: started when picking begins and stopped when it ends. Device
    // contexts taken while it is not Ready read nothing.
    void StartReading();
    void StopReading();
    ScreenCapture::Status ReadingStatus() const;
    // Why the screen cannot be read, or gives no pixels, for the error box.
    String ReadingFailure() const;

    // Asks for the screen's pixels in rect for one tick of the picker and
    // runs sample once they are in, with every device context taken
    // meanwhile reading them: at once where the screen is read at once,
    // otherwise later from the event loop, through the handler boundary.
    // Parts of rect off every monitor need no pixels. A tick that gets no
    // pixels runs nothing, nor one while the capture knows no monitor, nor
    // one whose monitors have changed by the time its pixels come, nor one
    // whose pixels come only after the next ReadThen() or StopReading().
    void ReadThen(const TRect& rect, std::function<void()> sample);

private:
    TCursor cursor_ = crDefault;
    // Counts the ticks asked for, so that late pixels find they are stale.
    std::uint64_t ticksAsked_ = 0;
};

extern TScreen* Screen;
