#include "FormTintomat.h"

// The dialog opens on its own colour, not the current one, and only OK
// changes anything.
void TFormTintomat::previewDoubleClick(TObject*)
{
    if (!colourDialog->Execute())
        return;
    writeDecimalFields(colourDialog->Color);
}
