#include "FormTintomat.h"

// A screen reader hears a new colour once the user's action has run its
// course: from the stepper while it has the focus, which reads the colour
// as its value, and from the window's status otherwise. The preview keeps
// it in its description for a reader that looks there.
void TFormTintomat::tellColour(const String& spoken)
{
    preview->SetAccessibleDescription(spoken);
    stepper->SetAccessibleValue(spoken);
    SetSpokenStatus(spoken);
}
