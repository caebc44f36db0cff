#include "ActionSettling.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Long enough that a number typed in one go is heard once, complete; short
// enough that what follows still belongs to the last key.
constexpr int kPauseMs = 600;
// A held key repeats far more often than this: a key silent for so long was
// let go where the program did not see it, in another program's window.
constexpr int kLostReleaseMs = 1500;

ActionSettling* instance = nullptr;

quint32 keyOf(const QKeyEvent& event)
{
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : static_cast<quint32>(event.key());
}

} // namespace

ActionSettling::ActionSettling()
{
    instance = this;
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, [this] { pauseEnded(); });
    sinceLastKey_.start();
    sinceStart_.start();
    QApplication::instance()->installEventFilter(this);
}

ActionSettling::~ActionSettling()
{
    if (instance == this)
        instance = nullptr;
}

ActionSettling* ActionSettling::current() { return instance; }

void ActionSettling::whenSettled(QObject* owner, std::function<void()> deliver)
{
    auto same = std::find_if(waiting_.begin(), waiting_.end(), [owner](const Waiting& w) { return w.owner == owner; });
    if (same != waiting_.end())
        same->deliver = std::move(deliver);
    else
        waiting_.push_back({owner, std::move(deliver)});
    // A held key or button holds the delivery back until it is let go; a
    // drag that rests is heard after the pause.
    if (!keyHeld())
        waitFor(buttonHeld() ? kPauseMs : 0);
    else if (!pause_.isActive())
        waitFor(kLostReleaseMs);
}

// Moves the end of the wait; a running timer is left to run and, when it
// fires early, waits on, so that a stream of changes, such as a drag's,
// does not restart it each time.
void ActionSettling::waitFor(int milliseconds)
{
    due_ = sinceStart_.elapsed() + milliseconds;
    if (!pause_.isActive() || pause_.remainingTime() > milliseconds)
        pause_.start(milliseconds);
}

void ActionSettling::settleNow()
{
    pause_.stop();
    // Swapped out first: a delivery may ask for another.
    std::vector<Waiting> due;
    due.swap(waiting_);
    for (const Waiting& entry : due)
        if (entry.owner)
            entry.deliver();
}

void ActionSettling::pauseEnded()
{
    if (const qint64 early = due_ - sinceStart_.elapsed(); early > 0) {
        pause_.start(static_cast<int>(early));
        return;
    }
    // A dialog that is open, such as the error box, is read out first; what
    // waits is heard once it has closed.
    if (QApplication::activeModalWidget()) {
        waitFor(kPauseMs);
        return;
    }
    if (keyHeld()) {
        if (sinceLastKey_.elapsed() < kLostReleaseMs) {
            waitFor(kLostReleaseMs);
            return;
        }
        keysDown_.clear();
    }
    settleNow();
}

bool ActionSettling::eventFilter(QObject* watched, QEvent* event)
{
    // A window receives each input event once, before the widget it goes
    // to; the widgets see it again as it travels up to their parents.
    if (watched->isWindowType()) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            noteKey(*event);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            noteButton(*event);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ActionSettling::noteKey(const QEvent& event)
{
    const auto& key = static_cast<const QKeyEvent&>(event);
    sinceLastKey_.restart();
    if (key.isAutoRepeat())
        return;
    if (event.type() == QEvent::KeyPress) {
        keysDown_.insert(keyOf(key));
        return;
    }
    keysDown_.remove(keyOf(key));
    // Typing is heard once it pauses.
    if (!keyHeld() && !waiting_.empty())
        waitFor(kPauseMs);
}

void ActionSettling::noteButton(const QEvent& event)
{
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    buttonsDown_ = static_cast<int>(mouse.buttons().toInt());
    // A click or a drag is heard as soon as the button is let go, once the
    // release has done its work.
    if (event.type() == QEvent::MouseButtonRelease && !buttonHeld() && !keyHeld() && !waiting_.empty())
        waitFor(0);
}
