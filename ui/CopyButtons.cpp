#include "FormTintomat.h"

void TFormTintomat::copyHtmlClick(TObject*) { copySelection(*htmlField, "HTML-Color"); }

void TFormTintomat::copyTColorClick(TObject*) { copySelection(*tcolorField, "TColor"); }

// A sighted user sees what is selected; a screen-reader user hears what the
// press did, but not the copied text itself, which may be the colour that
// was read out already.
void TFormTintomat::copySelection(TEdit& field, const String& fieldName)
{
    const int selected = field.SelLength();
    const int whole = static_cast<int>(field.Text().size());
    field.CopyToClipboard();
    if (selected == 0)
        Announce("Nichts kopiert, im Feld " + fieldName + " ist nichts ausgewählt");
    else if (selected == whole)
        Announce(fieldName + " kopiert");
    else
        Announce("Auswahl aus " + fieldName + " kopiert");
}
