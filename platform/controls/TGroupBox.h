#pragma once

#include "TControl.h"

// A framed group with a caption; its children are placed from its own
// top-left corner, caption included.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);

    String ClassName() const override { return "TGroupBox"; }

    String Caption() const;
    void SetCaption(const String& caption);
};
