/*
 * Shows a pair of arrow buttons that step a number held in TUpDown itself, not in the Qt widget.
 * Clicks, auto-repeat and arrow keys all meet in NativeUpDown::step, which passes the direction
 * through Dispatch to TUpDown::Step. There OnChangingEx hears of the wanted value before it is
 * stored and can refuse it. SetRange and SetPosition clamp the number silently, without asking the
 * handler.
 */
#include "TUpDown.h"

#include "TApplication.h"
#include "private/NativeControl.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kRepeatDelayMs = 400;

class NativeUpDown : public QWidget {
public:
    NativeUpDown()
    {
        auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        down_ = arrowButton(Qt::DownArrow, TUpDownDirection::updDown);
        up_ = arrowButton(Qt::UpArrow, TUpDownDirection::updUp);
        layout->addWidget(up_);
        layout->addWidget(down_);
    }

    void setHorizontal(bool horizontal)
    {
        // The cast holds because the constructor installs a QBoxLayout.
        auto* box = static_cast<QBoxLayout*>(layout());
        box->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // A box layout places widgets in the order they were added, so swapping the arrows means
        // taking both out and adding them again. They remain children of this widget throughout.
        box->removeWidget(up_);
        box->removeWidget(down_);
        // Left arrow steps down, right arrow up; on a vertical one the upper
        // arrow steps up.
        box->addWidget(horizontal ? down_ : up_);
        box->addWidget(horizontal ? up_ : down_);
        up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
        down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    }

protected:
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

private:
    QToolButton* arrowButton(Qt::ArrowType arrow, TUpDownDirection direction)
    {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        // The buttons leave the focus to the surrounding widget, whose keyPressEvent handles the
        // arrow keys.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(kRepeatDelayMs);
        // At least 1, so that a reported rate of 0 does not divide by zero. A rate of 30 per
        // second gives 1000 / 30 = 33 ms between steps.
        const int rate = std::max(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate());
        button->setAutoRepeatInterval(1000 / rate);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, [this, direction] { step(direction); });
        return button;
    }

    void step(TUpDownDirection direction)
    {
        auto* owner = static_cast<TUpDown*>(controlForWidget(this));
        Application->Dispatch([owner, direction] { owner->Step(direction); });
    }

    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

} // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner, makeNative(new NativeUpDown))
{
    SetTabStop(true);
}

void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    // std::clamp requires min to be no greater than max, here and in SetPosition.
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

void TUpDown::SetOrientation(TUDOrientation orientation)
{
    orientation_ = orientation;
    static_cast<NativeUpDown*>(native().widget.data())->setHorizontal(orientation == TUDOrientation::udHorizontal);
}

void TUpDown::Step(TUpDownDirection direction)
{
    const int wanted = position_ + (direction == TUpDownDirection::updUp ? increment_ : -increment_);
    // A step past the end is refused whole, not shortened: at 95 with increment 10 and maximum
    // 100, the handler gets 105 with updNone and the position stays 95.
    const bool beyond = wanted > max_ || wanted < min_;
    const TUpDownDirection reported = beyond ? TUpDownDirection::updNone : direction;
    bool allowChange = true;
    if (OnChangingEx)
        OnChangingEx(this, allowChange, static_cast<short>(wanted), reported);
    // The handler's consent alone is not enough; a value out of range is not stored even if
    // allowChange stays true.
    if (allowChange && !beyond)
        position_ = wanted;
}
