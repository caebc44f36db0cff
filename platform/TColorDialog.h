#pragma once

#include "TComponent.h"

#include <functional>

// The desktop's colour dialog. Execute shows it modally on its own Color
// and returns true when the user closes it with OK, with Color holding the
// chosen colour.
class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* owner);

    String ClassName() const override { return "TColorDialog"; }

    bool Execute();

    TColor Color = clBlack;
    bool FullOpen = false;

    // Answers Execute in place of the user, for tests.
    using ExecuteHook = std::function<bool(TColorDialog&)>;
    static void SetExecuteHook(ExecuteHook hook);
};
