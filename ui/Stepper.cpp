#include "FormTintomat.h"

// Steps red, green and blue by one, each read afresh and clamped on its own,
// and refuses the stepper's own change so that it never reaches an end.
void TFormTintomat::stepperChanging(TObject*, bool& AllowChange, short, TUpDownDirection Direction)
{
    if (Direction == TUpDownDirection::updUp) {
        redTrackBar->SetPosition(redTrackBar->Position() + 1);
        greenTrackBar->SetPosition(greenTrackBar->Position() + 1);
        blueTrackBar->SetPosition(blueTrackBar->Position() + 1);
    }
    if (Direction == TUpDownDirection::updDown) {
        redTrackBar->SetPosition(redTrackBar->Position() - 1);
        greenTrackBar->SetPosition(greenTrackBar->Position() - 1);
        blueTrackBar->SetPosition(blueTrackBar->Position() - 1);
    }
    AllowChange = false;
}
