#pragma once

// Ends the program with one line on standard error and exit code 1 when the
// display that Qt's platform is about to open does not open: Qt itself would
// abort with a text about reinstalling. Called before the application object
// starts Qt, with the platform it will use (QT_QPA_PLATFORM's value) and the
// program file's path for the line's prefix. Platforms that need no desktop
// (offscreen, for one) pass unchecked.
void exitUnlessDesktopOpens(const char* platform, const char* programPath);
