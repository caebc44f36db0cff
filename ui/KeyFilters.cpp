#include "FormTintomat.h"

// The channel fields take only what can make their number, and "."; every
// other character, control characters and those beyond 7-bit ASCII
// included, is dropped before the field sees it.

namespace {

constexpr char kBackspace = 8;
constexpr char kDropped = '\0';

bool isDecimalDigit(signed char key) { return key >= '0' && key <= '9'; }

bool isHexLetter(signed char key) { return (key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f'); }

bool passesDecimalFilter(signed char key) { return isDecimalDigit(key) || key == '.' || key == kBackspace; }

bool passesHexFilter(signed char key) { return passesDecimalFilter(key) || isHexLetter(key); }

} // namespace

void TFormTintomat::decimalFieldKeyPress(TObject*, char& Key)
{
    if (!passesDecimalFilter(static_cast<signed char>(Key)))
        Key = kDropped;
}

void TFormTintomat::hexFieldKeyPress(TObject*, char& Key)
{
    if (!passesHexFilter(static_cast<signed char>(Key)))
        Key = kDropped;
}
