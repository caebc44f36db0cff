#include "Unit_Main.h"

void TFormTintomat::SpeedButton_cpHTMLClick(TObject*) { edtHTMLColor->CopyToClipboard(); }

void TFormTintomat::SpeedButton_cpTColorClick(TObject*) { edtTColor->CopyToClipboard(); }
