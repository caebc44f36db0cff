#pragma once

// The application object's choices for the window system the program runs
// on: the Qt platform, and the backends that read the screen and present
// drawing directly.
namespace WindowSystem {

// Before the Qt application is made: asks for the Qt platform the program's
// backends need, unless QT_QPA_PLATFORM names one.
void ChooseQtPlatform();

// Once the Qt application is made: the screen capture and the direct
// presenter that suit the platform Qt runs on.
void PickBackends();

} // namespace WindowSystem
