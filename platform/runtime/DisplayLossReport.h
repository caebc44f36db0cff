#pragma once

class QString;

// The display whose connection Qt says, in its own words, has broken.
enum class LostDisplay { None, X11, Wayland };
LostDisplay lostDisplayIn(const QString& qtMessage);

// Once Qt runs: where the connection to the display breaks, Qt ends the
// program with an English line of its own ("The X11 connection broke ...",
// "The Wayland connection broke ..."). From this call on the program says
// so in its own German line instead, and ends at once with exit code 1
// (exitBecauseDisplayWasLost). Every other message goes on as before.
void reportDisplayLossInOwnWords(const char* programPath);
