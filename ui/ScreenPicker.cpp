#include "Unit_Main.h"

void TFormTintomat::registerPickingCursor() {}

void TFormTintomat::SpeedButton1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    TimerScreenPicker->SetEnabled(true);
}

void TFormTintomat::SpeedButton1MouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    TimerScreenPicker->SetEnabled(false);
}

void TFormTintomat::TimerScreenPickerTimer(TObject*) {}
