#pragma once

// Ends the program with one line on standard error and exit code 1 when the
// display that Qt's platform is about to open does not open: Qt itself would
// abort with a text about reinstalling. Called before the application object
// starts Qt, with the platform it will use (QT_QPA_PLATFORM's value) and the
// program file's path for the line's prefix. Platforms that need no desktop
// (offscreen, for one) pass unchecked.
void exitUnlessDesktopOpens(const char* platform, const char* programPath);

// Ends the program in the same way, with one line and exit code 1, when Qt
// could not start any of the platforms it was given (QT_QPA_PLATFORM's
// list): the line names the display that does not open, or else the first
// platform. Safe to call while Qt is still being made.
[[noreturn]] void exitBecauseQtCannotStart(const char* platforms, const char* programPath);

// Once Qt runs: ends the program at once with exit code 1 and one line on
// standard error saying that the connection to the display it ran on (X11's
// or Wayland's) has broken.
[[noreturn]] void exitBecauseDisplayWasLost(bool wayland, const char* programPath);
