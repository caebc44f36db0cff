#pragma once

// A fresh main window for each test, with the error box answered by a
// recorder instead of a person. Tests run on the offscreen platform.

#include "WindowDriver.h"
#include "app/ErrorBox.h"
#include "platform/testing/TestHooks.h"
#include "platform/runtime/MessageBox.h"
#include "platform/runtime/TApplication.h"
#include "ui/FormTintomat.h"
#include "ui/LayoutBuilder.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

class TintomatTestSupport {
public:
    // Call from initTestCase(), after QTest has made the Qt application.
    static void startApplication(const String& title = "Tintomat")
    {
        exitOnMainWindowLayoutSlip();
        static int argc = 1;
        static char name[] = "tintomat";
        static char* argv[] = {name, nullptr};
        static TApplication application(argc, argv);
        application.SetTitle(title);
        application.OnException = showErrorBox;
        TestHooks::SetMessageBoxHook([](const MessageBoxRequest& request) { boxes().push_back(request); });
    }

    static std::vector<MessageBoxRequest>& boxes()
    {
        static std::vector<MessageBoxRequest> shown;
        return shown;
    }

    // A new window, shown, with no boxes recorded yet.
    static std::unique_ptr<TFormTintomat> newWindow(bool show = true)
    {
        boxes().clear();
        auto form = std::make_unique<TFormTintomat>(nullptr);
        if (show)
            form->Show();
        return form;
    }

    // The texts of the boxes shown so far.
    static std::vector<String> boxTexts()
    {
        std::vector<String> texts;
        for (const MessageBoxRequest& box : boxes())
            texts.push_back(box.text);
        return texts;
    }
};
