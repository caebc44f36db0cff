/*
 * Drives OnTimer from a QTimer, passing each tick through Application->Dispatch, and turns a timer
 * that fails to start into an exception.
 */
#include "TTimer.h"

#include "platform/ErrorTexts.h"
#include "platform/Exceptions.h"
#include "platform/runtime/TApplication.h"
#include "platform/testing/TestHooks.h"

#include <QTimer>

namespace {
bool noTimersLeft = false;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>())
{
    // Qt's default coarse timer may be off by 5%, which is 50 ms in 1000.
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        Application->Dispatch([this] {
            if (OnTimer)
                OnTimer(this);
        });
    });
}

TTimer::~TTimer() { destroyComponents(); }

void TestHooks::SimulateNoTimersLeft(bool exhausted) { noTimersLeft = exhausted; }

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    if (enabled) {
        start();
    } else {
        timer_->stop();
    }
    // Set last: when start() throws, the timer still counts as disabled.
    enabled_ = enabled;
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
    if (enabled_)
        start();
}

void TTimer::start()
{
    // Stopped first, so that an earlier run cannot satisfy the isActive() check below.
    timer_->stop();
    if (!noTimersLeft)
        timer_->start(interval_);
    if (!timer_->isActive())
        throw EOutOfResources(kNoTimerLeftText);
}
