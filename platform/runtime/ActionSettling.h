#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <vector>

// What a screen reader should hear once for each action of the user, not at
// every step of it, waits here until the action has run its course: a click
// or a screen reader's press action at once, a drag when its button is
// released or the pointer rests, typing and keys held down once every key
// is up and the typing has paused; and never while a modal dialog is open.
class ActionSettling : public QObject {
public:
    ActionSettling();
    ~ActionSettling() override;

    // The one instance, owned by the application object; null without one.
    static ActionSettling* current();

    // Runs `deliver` once the action has settled. A later call for the same
    // owner replaces one that has not run yet; an owner that goes away takes
    // its call with it.
    void whenSettled(QObject* owner, std::function<void()> deliver);

    // Runs every waiting call now.
    void settleNow();

    bool keyHeld() const { return !keysDown_.isEmpty(); }
    bool buttonHeld() const { return buttonsDown_ != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Waiting {
        QPointer<QObject> owner;
        std::function<void()> deliver;
    };

    void noteKey(const QEvent& event);
    void noteButton(const QEvent& event);
    void waitFor(int milliseconds);
    void pauseEnded();

    std::vector<Waiting> waiting_;
    QTimer pause_;
    QSet<quint32> keysDown_;
    QElapsedTimer sinceLastKey_;
    QElapsedTimer sinceStart_;
    qint64 due_ = 0; // when the wait ends, in sinceStart_'s milliseconds
    int buttonsDown_ = 0;
};
