#pragma once

#include "TControl.h"

#include <memory>

class TCanvas;
class PaintBoxSurface;

// An area the program draws itself. OnPaint runs whenever the area needs
// painting; drawing on the canvas at any other time shows at once, when
// the current event handler returns.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* owner);
    ~TPaintBox() override;

    String ClassName() const override { return "TPaintBox"; }

    TCanvas& Canvas();

    TNotifyEvent OnPaint;
    void Paint();

private:
    std::shared_ptr<PaintBoxSurface> surface_;
    std::unique_ptr<TCanvas> canvas_;
};
