#include "TApplication.h"

#include "platform/controls/TForm.h"
#include "platform/capture/DesktopSession.h"
#include "MessageBox.h"
#include "ActionSettling.h"
#include "DisplayLossReport.h"
#include "PendingDescriptions.h"
#include "FontConfigurationPreload.h"
#include "PendingPaint.h"
#include "QtStartGuard.h"
#include "SystemTranslations.h"
#include "platform/capture/CaptureBackends.h"
#include "platform/capture/WindowSystem.h"

#include <QApplication>
#include <QPointer>

TApplication* Application = nullptr;

namespace {

// The desktop ties a running window to its installed entry by these names:
// on Wayland by the app id, which Qt takes from the desktop file name, on X11
// by the class of WM_CLASS, which Qt takes from the application name and
// which the entry names as its StartupWMClass. Pinned here, the class does
// not follow a renamed executable.
void nameAfterTheDesktopEntry()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(TINTOMAT_DESKTOP_ENTRY));
    QCoreApplication::setApplicationName(QStringLiteral("tintomat"));
}

} // namespace

// What the application object owns for the layer, made once Qt's platform is
// up. It ends before Qt's application object, while Qt's connections to the
// display and the bus are still open: the backends free what they made on
// the display and close what they opened on the bus.
struct OwnedByTheApplication {
    CaptureBackends backends;
    PendingDescriptions descriptions;
    PendingPaint paints;
    ActionSettling settling;
};

struct TApplication::Native {
    std::unique_ptr<QApplication> ownApplication;
    // Declared after the application, so that it goes first.
    std::unique_ptr<OwnedByTheApplication> owned;
};

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr), native_(std::make_unique<Native>())
{
    const FontConfigurationPreload fontConfiguration;
    if (!QCoreApplication::instance()) {
        WindowSystem::ChooseQtPlatform();
        const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
        const char* programPath = argc > 0 ? argv[0] : nullptr;
        exitUnlessDesktopOpens(platforms.constData(), programPath);
        {
            const QtStartGuard guard(platforms.constData(), programPath);
            native_->ownApplication = std::make_unique<QApplication>(argc, argv);
        }
        reportDisplayLossInOwnWords(programPath);
    }
    nameAfterTheDesktopEntry();
    native_->owned = std::make_unique<OwnedByTheApplication>();
    // Qt's application object, made by someone else, may go first, as the
    // one Qt Test makes does; Qt calls this at the start of its end.
    if (!native_->ownApplication)
        qAddPostRoutine([] {
            if (Application)
                Application->native_->owned.reset();
        });
    useSystemTranslationsOfQt();
    Application = this;
}

TApplication::~TApplication()
{
    destroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Run()
{
    if (mainForm_)
        mainForm_->Show();
    QApplication::exec();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::Dispatch(const std::function<void()>& handler)
{
    {
        const PendingDescriptions::HandlerRun run;
        try {
            handler();
        } catch (const Exception& error) {
            TControl::CancelCapture();
            HandleException(error);
        }
    }
    PendingPaint::flush();
}

String TApplication::ExeName() { return QCoreApplication::applicationFilePath().toStdString(); }

void TApplication::HandleException(const Exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return;
    if (OnException)
        OnException(error);
    else
        MessageBox(title_, error.Message(), TMessageBoxIcon::Stop);
}
