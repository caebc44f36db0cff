#pragma once

#include "platform/Types.h"

#include <functional>
#include <memory>

class DirectPresenter;
class QWidget;

// The application object's choices for the window system the program runs
// on: the Qt platform, and the backends that read the screen and present
// drawing directly.
namespace WindowSystem {

// Before the Qt application is made: asks for the Qt platform the program's
// backends need, unless QT_QPA_PLATFORM names one.
void ChooseQtPlatform();

// Once the Qt application is made: the direct presenter that suits the
// platform Qt runs on; none where every widget is repainted through Qt.
std::unique_ptr<DirectPresenter> MakeDirectPresenter();

// Gives a top-level window a size that the user cannot change by its edges;
// where the window manager allows, the user may still maximise it.
void FixWindowSize(QWidget& window, int width, int height);

// Shows a top-level window for the first time with its outer frame, the
// window manager's decoration included, where placement says for the
// frame's outer width and height.
void ShowPlaced(QWidget& window, const std::function<TPoint(int, int)>& placement);

} // namespace WindowSystem
