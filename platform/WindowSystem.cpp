/*
 * Chooses, for the platform Qt runs on, how windows are placed and sized and which direct
 * presenter is used. ChooseQtPlatform() has to run before Qt's application is made, since Qt reads
 * the variable then. The other methods ask x11::RunsOnX11() on each call and otherwise fall back
 * to plain Qt, or to no presenter.
 */
#include "private/WindowSystem.h"

#include "private/DirectPresenter.h"
#include "private/ScreenCaptureLoader.h"

#ifdef TINTOMAT_WITH_X11
#include "x11/X11Backends.h"
#include "x11/X11FixedEdges.h"
#include "x11/X11WindowPlacement.h"
#endif

#include <QByteArray>
#include <QWidget>
#include <QtGlobal>

void WindowSystem::ChooseQtPlatform()
{
    // Asks whether the variable exists, not what it holds: even an empty value is left alone.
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

void WindowSystem::FixWindowSize(QWidget& window, int width, int height)
{
#ifdef TINTOMAT_WITH_X11
    if (x11::RunsOnX11()) {
        x11::FixWindowSize(window, width, height);
        return;
    }
#endif
    window.setFixedSize(width, height);
}

void WindowSystem::ShowPlaced(QWidget& window, const std::function<TPoint(int, int)>& placement)
{
#ifdef TINTOMAT_WITH_X11
    if (x11::RunsOnX11()) {
        x11::ShowPlaced(window, placement);
        return;
    }
#endif
    // move() sets the corner of the frame, so placement gets the frame's size and not the client
    // area's.
    const QSize outer = window.frameGeometry().size();
    const TPoint at = placement(outer.width(), outer.height());
    window.move(at.X, at.Y);
    window.show();
}
