#pragma once

// What the benchmarks share: the Qt platform they run on, a main window that
// is on the screen before anything is timed, and Google Benchmark's run.

#include "platform/runtime/TApplication.h"
#include "ui/FormTintomat.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdlib>

class BenchSupport {
public:
    // Call before the application object is made. With an X display the
    // benchmarks run on X11, where the bars are drawn straight onto the
    // window as a user's are; with only a Wayland one on Qt's wayland
    // platform, where Qt repaints them; without either on the offscreen
    // platform, which repaints the whole window instead and so costs more.
    static void choosePlatform()
    {
        const char* platform = std::getenv("DISPLAY") ? "xcb" : std::getenv("WAYLAND_DISPLAY") ? "wayland" : "offscreen";
        setenv("QT_QPA_PLATFORM", platform, 1);
    }

    // Shows the window, if it is not shown yet, and waits until it is
    // exposed: until then the layer has nowhere to flush the repainted bars
    // to, and an update would cost less than it does for a user.
    static bool showExposed(TFormTintomat& form)
    {
        if (!form.Visible())
            form.Show();
        for (int tries = 0; tries < kExposeTries && !windowsExposed(); ++tries)
            QCoreApplication::processEvents(QEventLoop::AllEvents, kExposeWaitMs);
        QCoreApplication::processEvents();
        return windowsExposed();
    }

    // Runs the benchmarks that the command line selects; returns main's
    // exit code.
    static int runBenchmarks(int argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

private:
    static constexpr int kExposeTries = 500;
    static constexpr int kExposeWaitMs = 10;

    static bool windowsExposed()
    {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (const QWindow* window : windows)
            if (window->isVisible() && !window->isExposed())
                return false;
        return !windows.isEmpty();
    }
};
