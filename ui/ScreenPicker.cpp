#include "FormTintomat.h"

#include "PictureBitmap.h"
#include "ScreenPickerGeometry.h"
#include "platform/Exceptions.h"
#include "platform/capture/TDeviceContext.h"
#include "platform/runtime/TScreen.h"
#include "res/Pictures.h"

// The screen picker: while the picker button is held, every tick of
// pickerTimer takes the colour 16 pixels right of and below the pointer and
// shows the screen around that spot, enlarged twice, in the magnifier.

namespace {

constexpr TCursor kPickingCursor = 1;

// A line ends before its end point, so each runs from edge to edge.
void drawCrosshair(TImage& image)
{
    TCanvas& canvas = image.Canvas();
    canvas.MoveTo(0, kCrosshairLine);
    canvas.LineTo(image.Width(), kCrosshairLine);
    canvas.MoveTo(kCrosshairLine, 0);
    canvas.LineTo(kCrosshairLine, image.Height());
}

} // namespace

void TFormTintomat::registerPickingCursor()
{
    const CursorPicture cursor = pickingCursor();
    TBitmap picture;
    loadPicture(picture, cursor.image);
    Screen->SetCursorImage(kPickingCursor, picture, cursor.mask, cursor.hotSpot);
}

void TFormTintomat::pickerButtonMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    pickerTimer->SetEnabled(true);
    Screen->SetCursor(kPickingCursor);
    ticksWithoutPixels = 0;
    Screen->StartReading();
}

void TFormTintomat::pickerButtonMouseUp(TObject*, TMouseButton, TShiftState, int, int) { stopPicking(); }

void TFormTintomat::stopPicking()
{
    pickerTimer->SetEnabled(false);
    Screen->SetCursor(crDefault);
    Screen->StopReading();
}

void TFormTintomat::pickerTimerTick(TObject*)
{
    switch (Screen->ReadingStatus()) {
    case ScreenCapture::Status::Ready:
        break;
    case ScreenCapture::Status::Pending:
        // Nothing to sample before the desktop has granted the screen.
        return;
    case ScreenCapture::Status::Failed:
        // One box, and picking is over until the next press starts afresh,
        // also where the press was not the left button's and its release
        // does not come to the picker button. Why is read before the
        // reading ends, which ends what the backend knows of it.
        {
            const String failure = Screen->ReadingFailure();
            stopPicking();
            throw EInvalidOperation(failure);
        }
    }
    // A tick that gets no pixels writes nothing, so that a stalled desktop
    // leaves the last colour rather than a made-up one; a drag that has got
    // none for a while says why, once.
    if (ticksWithoutPixels >= kTicksWithoutPixelsBeforeBox) {
        const String failure = Screen->ReadingFailure();
        stopPicking();
        throw EInvalidOperation(failure);
    }
    ++ticksWithoutPixels;
    const TPoint hotSpot = GetCursorPos();
    Screen->ReadThen(magnifiedSquare(hotSpot), [this, hotSpot] {
        ticksWithoutPixels = 0;
        sampleScreen(hotSpot);
    });
}

void TFormTintomat::sampleScreen(TPoint hotSpot)
{
    {
        // Both contexts are given back at the end of this block, also when
        // the copy raises because the desktop cannot be read.
        const TDeviceContext screen = TDeviceContext::OfScreen();
        const TPoint sampled = sampledPixel(hotSpot);
        writeDecimalFields(screen.Pixel(sampled.X, sampled.Y));
        const TDeviceContext desktop = TDeviceContext::OfDesktopWindow();
        TCanvas desktopCanvas(desktop.Surface());
        magnifier->Canvas().CopyRect(magnifier->ClientRect(), desktopCanvas, magnifiedSquare(hotSpot));
    }
    drawCrosshair(*magnifier);
}
