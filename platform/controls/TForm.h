#pragma once

#include "TControl.h"

#include <vector>

class SpokenNotice;
class TBitmap;

// A top-level window of fixed size. Its position is measured from the
// desktop's top-left corner, its size is that of the client area.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    String ClassName() const override { return "TForm"; }

    void SetCaption(const String& caption);
    String Caption() const;

    // The client area is fixed: the user cannot resize the window.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }

    // The window font: a face (with fallbacks tried in order) and a
    // character height in pixels.
    void SetFont(const std::vector<String>& families, int pixelHeight);
    int FontPixelHeight() const;
    // The height of a text in the window font, in pixels.
    int TextHeight(const String& text) const;

    // The window icon, from a picture whose pixels marked in the mask stay
    // transparent.
    void SetIcon(const TBitmap& picture, const std::vector<bool>& transparentMask);

    // The control that gets the focus when the window is first activated.
    void SetActiveControl(TWinControl* control) { activeControl_ = control; }
    TWinControl* ActiveControl() const { return activeControl_; }

    // Chains the tab stops in the order given; Tab and Shift+Tab wrap.
    void SetTabSequence(const std::vector<TWinControl*>& sequence);

    // Shows the window centred on the desktop, the rectangle that holds all
    // monitors, and gives the focus to the active control.
    void Show();
    void Close();

    // What a screen reader hears without the focus moving, once the user's
    // action has run its course (a click at once, a drag when it ends or
    // rests, typing once it pauses); of several texts in one action only
    // the last is read. A status, such as the colour the window shows, is
    // not read when the focused control reads the same text out itself.
    void SetSpokenStatus(const String& status);
    void Announce(const String& message);

    // Where a window of the given outer size stands when centred on the
    // desktop: truncated halves of the free space, never negative.
    static TPoint DesktopCentre(TRect desktop, int outerWidth, int outerHeight);

private:
    TWinControl* activeControl_ = nullptr;
    SpokenNotice* notice_;
};
