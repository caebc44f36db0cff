/*
 * Has a screen reader speak short texts by way of two empty-sized child widgets, a status bar and
 * a notification inside it. setStatus() and say() both go through waitForSettling(), which hands
 * delivery to the current ActionSettling if there is one and delivers at once if not.
 */
#include "private/SpokenNotice.h"

#include "private/AccessibleRole.h"
#include "private/ActionSettling.h"
#include "testing/TestHooks.h"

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

void SpokenNotice::waitForSettling(QString text, bool isStatus)
{
    ActionSettling* settling = ActionSettling::current();
    // The text is captured by value because delivery may come after this call has returned.
    const auto deliver = [this, text = std::move(text), isStatus] {
        const QWidget* focus = QApplication::focusWidget();
        // Focus is looked up at delivery, not when the status was set. A status that equals the
        // focused widget's reading is dropped, as it would be heard twice; say() messages skip
        // this test.
        if (isStatus && focus && accessibleReading(*focus) == text)
            return;
        show(text);
    };
    if (settling)
        settling->whenSettled(this, deliver);
    else
        deliver();
}

void SpokenNotice::show(const QString& text)
{
    if (!notification_)
        return;
    // Hiding and showing again makes each notice a fresh appearance, even when the text is the
    // same as last time. The name is set in between, so it is in place when the widget appears.
    notification_->hide();
    notification_->setAccessibleName(text);
    notification_->show();
    if (spokenNoticeHook)
        spokenNoticeHook(text.toStdString());
}
