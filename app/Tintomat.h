#pragma once

// Runs Tintomat: builds the main window, runs the message loop until it is
// closed and returns the exit code, 0. An error while starting is shown in
// the error box, and the program ends.
int runTintomat(int argc, char** argv);
