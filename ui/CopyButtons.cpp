#include "Unit_Main.h"

void TFormTintomat::copyHtmlClick(TObject*) { htmlField->CopyToClipboard(); }

void TFormTintomat::copyTColorClick(TObject*) { tcolorField->CopyToClipboard(); }
