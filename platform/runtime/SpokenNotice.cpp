/*
 * Makes a screen reader speak by hiding, renaming and showing again a widget without size.
 * setStatus() and say() share one waiting text, which deliver() reads once ActionSettling calls
 * back, or at once where there is none. A say() that follows a setStatus() before delivery
 * therefore replaces the status.
 */
#include "SpokenNotice.h"

#include "AccessibleRole.h"
#include "ActionSettling.h"
#include "platform/testing/TestHooks.h"

#include <QApplication>

namespace {
constexpr const char* kStatusBarName = "Status";
TestHooks::SpokenNoticeHook spokenNoticeHook;
} // namespace

void TestHooks::SetSpokenNoticeHook(SpokenNoticeHook hook) { spokenNoticeHook = std::move(hook); }

SpokenNotice::SpokenNotice(QWidget& window) : QObject(&window), bar_(new QWidget(&window))
{
    setAccessibleRole(*bar_, QAccessible::StatusBar);
    bar_->setAccessibleName(QString::fromUtf8(kStatusBarName));
    bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->setGeometry(0, 0, 0, 0);
    notification_ = new QWidget(bar_);
    setAccessibleRole(*notification_, QAccessible::Notification);
    notification_->setGeometry(0, 0, 0, 0);
    notification_->hide();
}

void SpokenNotice::setStatus(const QString& status) { waitForSettling(status, true); }

void SpokenNotice::say(const QString& message) { waitForSettling(message, false); }

void SpokenNotice::waitForSettling(const QString& text, bool isStatus)
{
    waiting_ = text;
    waitingIsStatus_ = isStatus;
    if (ActionSettling* settling = ActionSettling::current())
        settling->whenSettled(this, [this] { deliver(); });
    else
        deliver();
}

void SpokenNotice::deliver()
{
    const QWidget* focus = QApplication::focusWidget();
    // Only a status is held against the focused control's reading; a message is spoken even if the
    // two are equal.
    if (waitingIsStatus_ && focus && accessibleReading(*focus) == waiting_)
        return;
    show(waiting_);
}

void SpokenNotice::show(const QString& text)
{
    if (!notification_)
        return;
    // Showing a visible widget does nothing, so without this a second text would not appear as a
    // new notification.
    notification_->hide();
    notification_->setAccessibleName(text);
    notification_->show();
    if (spokenNoticeHook)
        spokenNoticeHook(text.toStdString());
}
