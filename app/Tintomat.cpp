/*
 * Sets up the application, creates the main window and runs the message loop, with showErrorBox
 * reporting escaped exceptions.
 */
#include "Tintomat.h"

#include "ApplicationTitle.h"
#include "ErrorBox.h"
#include "platform/runtime/TApplication.h"
#include "ui/FormTintomat.h"
#include "ui/LayoutBuilder.h"

int runTintomat(int argc, char** argv)
{
    exitOnMainWindowLayoutSlip();
    TApplication application(argc, argv);
    // Set before anything can fail, because showErrorBox takes its caption from it.
    application.SetTitle(applicationTitle(TApplication::ExeName()));
    application.OnException = showErrorBox;
    try {
        application.Initialize();
        application.CreateForm(FormTintomat);
        application.Run();
    } catch (const Exception& error) {
        showErrorBox(error);
    }
    return 0;
}
