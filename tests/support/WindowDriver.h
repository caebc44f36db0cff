#pragma once

// Drives a main window as its input arrives, through the handler boundary,
// and reads it back, for the unit tests, the soak test and the benchmarks.

#include "ColourText.h"
#include "platform/runtime/TApplication.h"
#include "ui/FormTintomat.h"

#include <QString>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Sets the colour on the track bars, where it lives, outside the handler
// boundary: nothing is flushed to the screen after the cascade, for tests of
// what the drawing itself does.
inline void setTrackBarsDirectly(TFormTintomat& form, TColor colour)
{
    form.redTrackBar->SetPosition(GetRValue(colour));
    form.greenTrackBar->SetPosition(GetGValue(colour));
    form.blueTrackBar->SetPosition(GetBValue(colour));
}

// Sets the colour on the track bars as input does, through the boundary.
inline void setColour(TFormTintomat& form, TColor colour)
{
    Application->Dispatch([&] { setTrackBarsDirectly(form, colour); });
}

// Writes the colour into the decimal fields, red first, as a pick does.
inline void typeColour(TFormTintomat& form, TColor colour)
{
    Application->Dispatch([&] {
        form.decimalRed->SetText(std::to_string(GetRValue(colour)));
        form.decimalGreen->SetText(std::to_string(GetGValue(colour)));
        form.decimalBlue->SetText(std::to_string(GetBValue(colour)));
    });
}

// The colour as the decimal fields hold it.
inline TColor decimalFieldColour(const TFormTintomat& form)
{
    return RGB(std::stoi(form.decimalRed->Text()), std::stoi(form.decimalGreen->Text()),
               std::stoi(form.decimalBlue->Text()));
}

inline TColor trackBarColour(const TFormTintomat& form)
{
    return RGB(form.redTrackBar->Position(), form.greenTrackBar->Position(), form.blueTrackBar->Position());
}

// The decimal fields' texts, as "R G B".
inline String decimalFieldsText(const TFormTintomat& form)
{
    return form.decimalRed->Text() + " " + form.decimalGreen->Text() + " " + form.decimalBlue->Text();
}

inline QString fieldsOf(const TFormTintomat& form) { return QString::fromStdString(decimalFieldsText(form)); }

// A colour's channels as decimalFieldsText shows them.
inline QString decimalTexts(TColor colour)
{
    return QStringLiteral("%1 %2 %3").arg(GetRValue(colour)).arg(GetGValue(colour)).arg(GetBValue(colour));
}

inline void pressPicker(TFormTintomat& form)
{
    Application->Dispatch([&] { form.pickerButtonMouseDown(form.pickerButton, TMouseButton::mbLeft, ssLeft, 5, 5); });
}

inline void releasePicker(TFormTintomat& form)
{
    Application->Dispatch([&] { form.pickerButtonMouseUp(form.pickerButton, TMouseButton::mbLeft, 0, 5, 5); });
}

// One tick of the screen picker, as its timer delivers it.
inline void tickPicker(TFormTintomat& form)
{
    Application->Dispatch([&] { form.pickerTimerTick(form.pickerTimer); });
}

// Counts the change reports of the window's track bars and fields while it
// lives, passing each on to the window's own handler, which it puts back at
// the end.
class ChangeCounter {
public:
    explicit ChangeCounter(TFormTintomat& form)
    {
        for (TTrackBar* bar : {form.redTrackBar, form.greenTrackBar, form.blueTrackBar})
            count(bar->OnChange, trackBars_);
        for (TEdit* field : {form.decimalRed, form.decimalGreen, form.decimalBlue})
            count(field->OnChange, decimalFields_);
        for (TEdit* field : {form.hexRed, form.hexGreen, form.hexBlue, form.htmlField, form.tcolorField})
            count(field->OnChange, otherFields_);
    }
    ~ChangeCounter()
    {
        for (auto& [event, handler] : wrapped_)
            *event = std::move(handler);
    }
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;

    int trackBars() const { return trackBars_; }
    int decimalFields() const { return decimalFields_; }
    // Every update of the colour starts with a report of one of these.
    int trackBarsAndDecimalFields() const { return trackBars_ + decimalFields_; }
    int all() const { return trackBars_ + decimalFields_ + otherFields_; }

private:
    void count(TNotifyEvent& event, int& counter)
    {
        wrapped_.emplace_back(&event, event);
        event = [&counter, handler = event](TObject* sender) {
            ++counter;
            if (handler)
                handler(sender);
        };
    }

    int trackBars_ = 0;
    int decimalFields_ = 0;
    int otherFields_ = 0;
    std::vector<std::pair<TNotifyEvent*, TNotifyEvent>> wrapped_;
};
