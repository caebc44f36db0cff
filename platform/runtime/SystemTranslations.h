#pragma once

// Qt's own texts (the colour dialog, the line edits' context menu, the
// buttons of message boxes) in the language of the user's desktop, as the
// system's dialogs are on the classic desktop. The program's own texts are
// German whatever the locale, and the window keeps its left-to-right layout
// in a right-to-left language as well.
void useSystemTranslationsOfQt();
