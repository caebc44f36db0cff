#pragma once

#include "TControl.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A text that sizes itself to its caption. A right-justified label keeps
// its right edge when it resizes.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    String ClassName() const override { return "TLabel"; }

    String Caption() const;
    void SetCaption(const String& caption);
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
    void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
    // Fits the label to its text, as auto-size does when the caption or the
    // font changes.
    void AdjustSize();

    // Ties the label to the control it names, so that a screen reader reads
    // the one as the label of the other. Nothing else changes: a caption
    // without "&" has no shortcut to the control.
    void SetLabelFor(TControl* control);

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoSize_ = true;
};
