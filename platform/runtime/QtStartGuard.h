#pragma once

#include <memory>

// Stands guard while the Qt application object is made. Qt ends a start
// that fails, a display lost since the program's own check or a platform
// it cannot load, with a fatal error: an abort with a core file and a text
// about reinstalling. Under the guard that fatal error ends the program
// with its one line on standard error and exit code 1 instead
// (exitBecauseQtCannotStart), and so does a connection that breaks while
// Qt opens it: Qt's warning that it broke, or Xlib's end of it, which
// would print its own English line. Qt's other messages meanwhile are held back:
// once Qt has started they are passed on as Qt would have printed them;
// after a failed start they are dropped, unless the user has turned on
// Qt's logs (QT_LOGGING_RULES or QT_DEBUG_PLUGINS).
class QtStartGuard {
public:
    // platforms: QT_QPA_PLATFORM's value; programPath: argv[0].
    QtStartGuard(const char* platforms, const char* programPath);
    ~QtStartGuard();

    QtStartGuard(const QtStartGuard&) = delete;
    QtStartGuard& operator=(const QtStartGuard&) = delete;

    struct Held;

private:
    std::unique_ptr<Held> held_;
};
