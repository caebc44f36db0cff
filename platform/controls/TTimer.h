#pragma once

#include "TComponent.h"

#include <memory>

class QTimer;

// Runs OnTimer every Interval milliseconds while enabled (it starts
// disabled). Enabling an
// enabled timer does not restart it. Raises EOutOfResources when the
// system has no timer to give.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    String ClassName() const override { return "TTimer"; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    TNotifyEvent OnTimer;

private:
    void start();

    std::unique_ptr<QTimer> timer_;
    bool enabled_ = false;
    int interval_ = 1000;
};
