#include "private/WindowSystem.h"

#include "private/DirectPresenter.h"
#include "private/ScreenCaptureLoader.h"

#ifdef TINTOMAT_WITH_X11
#include "x11/X11Backends.h"
#endif

#include <QByteArray>
#include <QtGlobal>

void WindowSystem::ChooseQtPlatform()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
#ifdef TINTOMAT_WITH_X11
    // On a Wayland desktop the program runs through XWayland: reading the
    // screen and the pointer needs X11.
    qputenv("QT_QPA_PLATFORM", QByteArray(x11::kQtPlatform));
#endif
}

void WindowSystem::PickBackends()
{
    PickScreenCapture();
#ifdef TINTOMAT_WITH_X11
    if (x11::RunsOnX11()) {
        SetDirectPresenter(x11::MakeWindowPresenter());
        return;
    }
#endif
    SetDirectPresenter(nullptr);
}
