#pragma once

#include "TComponent.h"

#include <memory>

class TWinControl;
struct NativeControl;

// A control with a place on screen. Positions are relative to the parent's
// top-left corner. Mouse events follow the classic capture rule: a left
// press captures the pointer for its control until release; moves and
// releases of the other buttons go to the control under the pointer.
class TControl : public TComponent {
public:
    ~TControl() override;

    String ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    TRect BoundsRect() const { return Rect(Left(), Top(), Left() + Width(), Top() + Height()); }
    TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }

    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;

    // Lays the control above its siblings.
    void BringToFront();

    // Font colour of the control's own text.
    void SetFontColor(TColor colour);

    // What a screen reader says for the control: its name, and a longer
    // description of its purpose or its current state. A description that a
    // handler changes reaches the screen reader once, when the outermost
    // handler returns.
    String AccessibleName() const;
    void SetAccessibleName(const String& name);
    String AccessibleDescription() const;
    void SetAccessibleDescription(String description);

    // Ends a capture in progress, as when an error box interrupts a drag:
    // the control that held it gets the left button's release, outside it.
    static void CancelCapture();
    static TControl* Capture();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    NativeControl& native() const { return *native_; }

    // Called by the layer's event routing; not for program code.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DblClick();
    virtual void Click();

protected:
    TControl(TComponent* owner, std::unique_ptr<NativeControl> native);

private:
    std::unique_ptr<NativeControl> native_;
    TWinControl* parent_ = nullptr;
};

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
public:
    String ClassName() const override { return "TWinControl"; }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);

    bool Focused() const;
    void SetFocus();

protected:
    using TControl::TControl;

private:
    int tabOrder_ = -1;
    bool tabStop_ = false;
};
