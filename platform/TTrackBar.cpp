/*
 * Wraps a horizontal QSlider as a track bar that keeps range and position in the Qt widget. The
 * user's input reaches OnChange through report and Dispatch, while SetPosition blocks the slider's
 * signal and calls Change itself. Input events report even without a movement, but SetPosition
 * stays quiet when the position is already right.
 */
#include "TTrackBar.h"

#include "TApplication.h"
#include "private/NativeControl.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {

class NativeTrackBar : public QSlider {
public:
    NativeTrackBar() : QSlider(Qt::Horizontal)
    {
        setTickPosition(QSlider::NoTicks);
        connect(this, &QSlider::valueChanged, this, [this] { report(); });
    }

protected:
    // The user's own moves report even when the position stays.
    void keyPressEvent(QKeyEvent* event) override { reportingEvenIfUnchanged([&] { QSlider::keyPressEvent(event); }); }
    void mousePressEvent(QMouseEvent* event) override
    {
        reportingEvenIfUnchanged([&] { QSlider::mousePressEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        reportingEvenIfUnchanged([&] { QSlider::mouseReleaseEvent(event); });
    }
    void wheelEvent(QWheelEvent* event) override { reportingEvenIfUnchanged([&] { QSlider::wheelEvent(event); }); }

private:
    template <class Handle>
    void reportingEvenIfUnchanged(Handle handle)
    {
        // If the value moved, valueChanged has already reported during handle(), so only the
        // unmoved case reports here. Pressing Right at the maximum thus still runs OnChange, once.
        const int before = value();
        handle();
        if (value() == before)
            report();
    }

    void report()
    {
        auto* owner = static_cast<TTrackBar*>(controlForWidget(this));
        Application->Dispatch([owner] { owner->Change(); });
    }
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
    // A narrower range can pull the position along; with the signal blocked that happens without
    // an OnChange.
    const QSignalBlocker quiet(slider);
    slider->setRange(min, max);
}

int TTrackBar::Position() const { return widgetOf<QSlider>(*this)->value(); }

void TTrackBar::SetPosition(int position)
{
    auto* slider = widgetOf<QSlider>(*this);
    // Clamped before comparing, as the slider would clamp it anyway: with range 0 to 10 and
    // position 10, asking for 15 gives 10 and counts as no change.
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
