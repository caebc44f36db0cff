#pragma once

#include "TControl.h"

// A horizontal track bar. Writing a position clamps it into Min..Max; a
// different clamped value is stored and OnChange runs before the write
// returns, an equal one does nothing. Every move the user makes runs
// OnChange, also one that leaves the position where it was.
class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* owner);

    String ClassName() const override { return "TTrackBar"; }

    int Min() const;
    int Max() const;
    void SetRange(int min, int max);
    int Position() const;
    void SetPosition(int position);
    void SetPageSize(int pageSize);
    void SetLineSize(int lineSize);

    TNotifyEvent OnChange;
    void Change();
};
