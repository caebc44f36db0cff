#include "TTrackBar.h"

#include "platform/runtime/TApplication.h"
#include "NativeControl.h"

#include <QBasicTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {

class NativeTrackBar : public QSlider {
public:
    NativeTrackBar() : QSlider(Qt::Horizontal)
    {
        setTickPosition(QSlider::NoTicks);
        connect(this, &QSlider::valueChanged, this, [this] { report(); });
        // A scroll notification: a step, a page, a jump to an end, or the
        // thumb taken or let go.
        connect(this, &QSlider::actionTriggered, this, [this] { ++moves_; });
        connect(this, &QSlider::sliderPressed, this, [this] { ++moves_; });
        connect(this, &QSlider::sliderReleased, this, [this] { ++moves_; });
    }

protected:
    // The user's own moves report even when the position stays.
    void keyPressEvent(QKeyEvent* event) override { reportingEvenIfUnchanged([&] { QSlider::keyPressEvent(event); }); }
    // Only the left button moves the thumb, as on the classic desktop: the
    // styles give the middle one a jump to the click point (Fusion) or a
    // page step (Breeze).
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        reportingEvenIfUnchanged([&] {
            const int movesBefore = moves_;
            if (!startPaging(*event))
                QSlider::mousePressEvent(event);
            tracking_ = moves_ != movesBefore;
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (pageAction_ != SliderNoAction)
            pagePoint_ = event->position().toPoint();
        QSlider::mouseMoveEvent(event);
    }
    // Letting go after a press that moved ends the track: one more
    // notification, beside the thumb as on it.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        reportingEvenIfUnchanged([&] {
            if (event->button() == Qt::LeftButton)
                stopPaging();
            QSlider::mouseReleaseEvent(event);
            if (std::exchange(tracking_, false))
                ++moves_;
        });
    }
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != pageTimer_.timerId()) {
            QSlider::timerEvent(event);
            return;
        }
        pageTimer_.start(kPageRepeatMs, this);
        if (thumbReached(pagePoint_)) {
            stopPaging();
            return;
        }
        reportingEvenIfUnchanged([&] { triggerAction(pageAction_); });
    }
    void wheelEvent(QWheelEvent* event) override { reportingEvenIfUnchanged([&] { QSlider::wheelEvent(event); }); }

    // A new value repaints only the stretch between the thumb's old and new
    // places, across the whole bar, where the groove and the thumb change:
    // the whole rectangle would also repaint the neighbours the bar
    // overlaps at its ends. Any other change repaints it all, and so does
    // a new value without tracking, where the thumb may have been drawn
    // elsewhere in between.
    void sliderChange(SliderChange change) override
    {
        const int shown = std::exchange(shownPosition_, sliderPosition());
        if (change != SliderValueChange || !hasTracking()) {
            QSlider::sliderChange(change);
            return;
        }
        update(stretchBetween(thumbRectAt(shown), thumbRect()));
    }

private:
    // Reports once for an event that made a move, also one that left the
    // position where it was; an event that made no move, such as a key the
    // track bar does not use, reports nothing.
    template <class Handle>
    void reportingEvenIfUnchanged(Handle handle)
    {
        const int movesBefore = moves_;
        const int reportsBefore = reports_;
        handle();
        if (moves_ != movesBefore && reports_ == reportsBefore)
            report();
    }

    void report()
    {
        ++reports_;
        auto* owner = static_cast<TTrackBar*>(controlForWidget(this));
        Application->Dispatch([owner] { owner->Change(); });
    }

    // A left press beside the thumb steps by a page toward the pointer, and
    // goes on stepping while the button is held until the thumb reaches
    // it, whatever the style would do: styles such as Breeze jump to the
    // click point instead.
    bool startPaging(const QMouseEvent& event)
    {
        if (event.button() != Qt::LeftButton)
            return false;
        const QPoint at = event.position().toPoint();
        const QRect thumb = thumbRect();
        if (thumb.contains(at))
            return false;
        const bool beyond = orientation() == Qt::Horizontal ? at.x() > thumb.right() : at.y() > thumb.bottom();
        pageAction_ = beyond != invertedAppearance() ? SliderPageStepAdd : SliderPageStepSub;
        pagePoint_ = at;
        triggerAction(pageAction_);
        pageTimer_.start(kPageRepeatDelayMs, this);
        return true;
    }

    void stopPaging()
    {
        pageTimer_.stop();
        pageAction_ = SliderNoAction;
    }

    bool thumbReached(QPoint at) const
    {
        const QRect thumb = thumbRect();
        const bool horizontal = orientation() == Qt::Horizontal;
        const int point = horizontal ? at.x() : at.y();
        const int low = horizontal ? thumb.left() : thumb.top();
        const int high = horizontal ? thumb.right() : thumb.bottom();
        const bool towardHigh = (pageAction_ == SliderPageStepAdd) != invertedAppearance();
        return towardHigh ? point <= high : point >= low;
    }

    QRect thumbRect() const { return thumbRectAt(sliderPosition()); }

    QRect thumbRectAt(int position) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.sliderPosition = position;
        option.sliderValue = position;
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }

    // Both thumbs and everything between them, across the bar.
    QRect stretchBetween(const QRect& before, const QRect& after) const
    {
        const QRect both = before.united(after);
        if (orientation() == Qt::Horizontal)
            return {both.left(), 0, both.width(), height()};
        return {0, both.top(), width(), both.height()};
    }

    static constexpr int kPageRepeatDelayMs = 500;
    static constexpr int kPageRepeatMs = 100;

    int moves_ = 0;
    int reports_ = 0;
    // The position the last repaint was asked for.
    int shownPosition_ = 0;
    bool tracking_ = false;
    SliderAction pageAction_ = SliderNoAction;
    QPoint pagePoint_;
    QBasicTimer pageTimer_;
};

} // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner, makeNative(new NativeTrackBar))
{
    SetTabStop(true);
}

int TTrackBar::Min() const { return widgetOf<QSlider>(*this)->minimum(); }
int TTrackBar::Max() const { return widgetOf<QSlider>(*this)->maximum(); }

void TTrackBar::SetRange(int min, int max)
{
    auto* slider = widgetOf<QSlider>(*this);
    const QSignalBlocker quiet(slider);
    slider->setRange(min, max);
}

int TTrackBar::Position() const { return widgetOf<QSlider>(*this)->value(); }

void TTrackBar::SetPosition(int position)
{
    auto* slider = widgetOf<QSlider>(*this);
    const int clamped = std::clamp(position, slider->minimum(), slider->maximum());
    if (clamped == slider->value())
        return;
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(clamped);
    }
    Change();
}

void TTrackBar::SetPageSize(int pageSize) { widgetOf<QSlider>(*this)->setPageStep(pageSize); }
void TTrackBar::SetLineSize(int lineSize) { widgetOf<QSlider>(*this)->setSingleStep(lineSize); }

void TTrackBar::Change()
{
    if (OnChange)
        OnChange(this);
}
