/*
 * Finds a capture module's file by name, loads it and hands back the entry its exported function
 * returns. The first folder that holds the file decides: if that file does not load or has another
 * version, the result is null and later folders are not tried.
 */
#include "ScreenCaptureModuleLoader.h"

#include "LoggingCategory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

TINTOMAT_LOGGING_CATEGORY(lcCaptureLoader, "tintomat.capture.loader")

namespace {

// TINTOMAT_CAPTURE_MODULE_DIR first, for programs that lie elsewhere than
// the modules, such as the tests.
QStringList moduleFolders()
{
    // Needs Qt's application object, which knows the program's folder.
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList folders{program.path(),
                        QDir::cleanPath(program.filePath(QStringLiteral(TINTOMAT_MODULE_DIR_FROM_PROGRAM)))};
    if (const QString named = qEnvironmentVariable("TINTOMAT_CAPTURE_MODULE_DIR"); !named.isEmpty())
        folders.prepend(named);
    return folders;
}

using Entry = const ScreenCaptureModule* (*)();

} // namespace

const ScreenCaptureModule* LoadScreenCaptureModule(const char* name)
{
    const QString file = QStringLiteral("tintomat-capture-%1.so").arg(QLatin1String(name));
    QStringList tried;
    for (const QString& folder : moduleFolders()) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path)) {
            // Kept for the last warning, which lists the paths looked at.
            tried << path;
            continue;
        }
        // Never unloaded: the capture it makes, and the threads and
        // connections behind it, may live until the program ends.
        QLibrary library(path);
        // Has to be set before resolve(), which loads the library.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const auto entry = reinterpret_cast<Entry>(library.resolve("tintomat_screen_capture_module"));
        // Null both when the library does not load and when it lacks the function; errorString()
        // tells which.
        if (!entry) {
            qCWarning(lcCaptureLoader, "the %s screen capture does not load: %s", name,
                      qPrintable(library.errorString()));
            return nullptr;
        }
        const ScreenCaptureModule* module = entry();
        // Compared before the caller gets the entry, so suits() and make() of another version are
        // never called through it.
        if (std::strcmp(module->version, TINTOMAT_VERSION) != 0) {
            qCWarning(lcCaptureLoader, "the %s screen capture in %s is of version %s, not %s", name, qPrintable(path),
                      module->version, TINTOMAT_VERSION);
            return nullptr;
        }
        qCDebug(lcCaptureLoader, "the %s screen capture is loaded from %s", name, qPrintable(path));
        return module;
    }
    qCWarning(lcCaptureLoader, "the %s screen capture is not installed: no %s", name, qPrintable(tried.join(", ")));
    return nullptr;
}
