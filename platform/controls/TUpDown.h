#pragma once

#include "TControl.h"

enum class TUDOrientation { udVertical, udHorizontal };

// A pair of arrow buttons. Each step, by a click, a held arrow repeating at
// the desktop's key repeat rate, or an arrow key while it has the focus,
// first asks OnChangingEx, which may refuse the new position.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* owner);

    String ClassName() const override { return "TUpDown"; }

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);
    int Position() const { return position_; }
    void SetPosition(int position);
    void SetIncrement(int increment) { increment_ = increment; }
    void SetOrientation(TUDOrientation orientation);
    TUDOrientation Orientation() const { return orientation_; }

    // What a screen reader calls the arrow that steps up and the one that
    // steps down.
    void SetArrowNames(const String& up, const String& down);

    // What a screen reader reads as the stepper's value, such as the colour
    // it steps. While the stepper has the focus, a new text is read out
    // once the user's action has run its course: once for a held arrow.
    void SetAccessibleValue(const String& text);
    String AccessibleValue() const;

    TUDChangingEventEx OnChangingEx;

    // One step up (towards Max) or down, as the arrows make it.
    void Step(TUpDownDirection direction);

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    TUDOrientation orientation_ = TUDOrientation::udVertical;
};
