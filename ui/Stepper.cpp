#include "Unit_Main.h"

// Steps red, green and blue by one, each read afresh and clamped on its own,
// and refuses the stepper's own change so that it never reaches an end.
void TFormTintomat::UpDownAllColorChangingEx(TObject*, bool& AllowChange, short, TUpDownDirection Direction)
{
    if (Direction == TUpDownDirection::updUp) {
        scrRed->SetPosition(scrRed->Position() + 1);
        scrGreen->SetPosition(scrGreen->Position() + 1);
        scrBlue->SetPosition(scrBlue->Position() + 1);
    }
    if (Direction == TUpDownDirection::updDown) {
        scrRed->SetPosition(scrRed->Position() - 1);
        scrGreen->SetPosition(scrGreen->Position() - 1);
        scrBlue->SetPosition(scrBlue->Position() - 1);
    }
    AllowChange = false;
}
