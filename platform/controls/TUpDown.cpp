/*
 * Builds a stepper from two tool buttons with a focus frame laid over them. Arrow presses, their
 * repeats and the arrow keys all meet in the native widget's step(), which goes through
 * Application->Dispatch to TUpDown::Step, where the handler is asked and the position changes.
 * Range, position and increment live in the TUpDown alone; the native widget knows only its
 * layout.
 */
#include "TUpDown.h"

#include "platform/runtime/TApplication.h"
#include "platform/runtime/AccessibleRole.h"
#include "platform/runtime/ActionSettling.h"
#include "NativeControl.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

namespace {

// The wait before a held arrow starts repeating; the repeats then follow at
// the desktop's key repeat rate.
constexpr int kRepeatDelayMs = 400;
constexpr int kFocusFrameInset = 2;

// The time between repeats at the desktop's key repeat rate, in repeats per
// second; Qt 6.5 gives the rate with its fraction.
int autoRepeatIntervalMs()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // At least 1, so a rate of 0 cannot divide by zero and gives one repeat a second. A rate of 30
    // gives 33 ms.
    const qreal rate = std::max<qreal>(1, QGuiApplication::styleHints()->keyboardAutoRepeatRateF());
    return qRound(1000 / rate);
#else
    const int rate = std::max(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate());
    return 1000 / rate;
#endif
}

// The focus frame lies over both arrows, which would hide anything the
// control drew itself.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* upDown) : QWidget(upDown)
    {
        // The frame covers both arrows, so without this it would take the clicks meant for them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hideFromAccessibility(*this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The frame never has the focus itself; it shows that of the stepper it lies on.
        if (!parentWidget()->hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(kFocusFrameInset, kFocusFrameInset, -kFocusFrameInset, -kFocusFrameInset);
        option.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
};

class NativeUpDown : public QWidget {
public:
    NativeUpDown()
        : down_(arrowButton(Qt::DownArrow, TUpDownDirection::updDown)),
          up_(arrowButton(Qt::UpArrow, TUpDownDirection::updUp)), focusFrame_(new FocusFrame(this))
    {
        setAccessibleRole(*this, QAccessible::SpinBox);
    }

    void setArrowNames(const QString& up, const QString& down)
    {
        up_->setAccessibleName(up);
        down_->setAccessibleName(down);
    }

    void setHorizontal(bool horizontal)
    {
        horizontal_ = horizontal;
        // On a horizontal one the left arrow steps down and the right one up.
        up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
        down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
        placeArrows();
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeArrows(); }

    // Both pairs of arrow keys work in either orientation. Other keys go to QWidget, which ignores
    // them so that they can reach the parent.
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Up:
            step(TUpDownDirection::updUp);
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            step(TUpDownDirection::updDown);
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    }

    // Only the frame shows the focus, so it alone needs repainting.
    void focusInEvent(QFocusEvent*) override { focusFrame_->update(); }
    void focusOutEvent(QFocusEvent*) override { focusFrame_->update(); }

private:
    QToolButton* arrowButton(Qt::ArrowType arrow, TUpDownDirection direction)
    {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(kRepeatDelayMs);
        // Read once, when the arrow is made; a later change of the desktop's rate does not reach
        // it.
        button->setAutoRepeatInterval(autoRepeatIntervalMs());
        // A step comes with the press, and with every repeat while the arrow
        // is held; the release adds none.
        connect(button, &QToolButton::pressed, this, [this, direction] { step(direction); });
        return button;
    }

    // The two arrows share the whole rectangle, side by side or one above
    // the other.
    void placeArrows()
    {
        const int w = width();
        const int h = height();
        if (horizontal_) {
            // The second arrow takes the remainder, so an odd size leaves no gap: a width of 17
            // splits into 8 and 9.
            down_->setGeometry(0, 0, w / 2, h);
            up_->setGeometry(w / 2, 0, w - w / 2, h);
        } else {
            up_->setGeometry(0, 0, w, h / 2);
            down_->setGeometry(0, h / 2, w, h - h / 2);
        }
        focusFrame_->setGeometry(rect());
        focusFrame_->raise();
    }

    void step(TUpDownDirection direction)
    {
        auto* owner = static_cast<TUpDown*>(controlForWidget(this));
        Application->Dispatch([owner, direction] { owner->Step(direction); });
    }

    QToolButton* down_;
    QToolButton* up_;
    FocusFrame* focusFrame_;
    bool horizontal_ = false;
};

} // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner, makeNative(new NativeUpDown))
{
    SetTabStop(true);
}

// Pulls the position into the new range without asking OnChangingEx: a position of 80 becomes 50
// when the range turns into 0 to 50. min must not exceed max, as std::clamp requires, here and in
// SetPosition.
void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

void TUpDown::SetOrientation(TUDOrientation orientation)
{
    orientation_ = orientation;
    // The cast holds because the constructor always makes a NativeUpDown.
    static_cast<NativeUpDown*>(native().widget.data())->setHorizontal(orientation == TUDOrientation::udHorizontal);
}

void TUpDown::SetArrowNames(const String& up, const String& down)
{
    static_cast<NativeUpDown*>(native().widget.data())
        ->setArrowNames(QString::fromStdString(up), QString::fromStdString(down));
}

void TUpDown::SetAccessibleValue(const String& text)
{
    QWidget* widget = native().widget;
    // A false result ends the call here, with nothing reported to the screen reader.
    if (!setAccessibleReading(*widget, QString::fromStdString(text)))
        return;
    const auto report = [widget] { reportReadingChanged(*widget); };
    // During a user's action the report is handed over to wait for its end, so a run of steps need
    // not be read out one by one. With no action under way it goes out at once.
    if (ActionSettling* settling = ActionSettling::current())
        settling->whenSettled(widget, report);
    else
        report();
}

String TUpDown::AccessibleValue() const { return accessibleReading(*native().widget).toStdString(); }

// Works out the wanted position, asks OnChangingEx and only then stores it, so the handler still
// sees the old value in Position(). If it allows the step, the wanted value also replaces any
// position the handler set itself.
void TUpDown::Step(TUpDownDirection direction)
{
    const int wanted = position_ + (direction == TUpDownDirection::updUp ? increment_ : -increment_);
    // A step past the range is dropped, not shortened to the limit: from 90 with an increment of
    // 30 and a maximum of 100, the position stays 90. The handler still runs, given 120 and
    // updNone, and cannot force the change by leaving allowChange true.
    const bool beyond = wanted > max_ || wanted < min_;
    const TUpDownDirection reported = beyond ? TUpDownDirection::updNone : direction;
    bool allowChange = true;
    if (OnChangingEx)
        OnChangingEx(this, allowChange, static_cast<short>(wanted), reported);
    if (allowChange && !beyond)
        position_ = wanted;
}
