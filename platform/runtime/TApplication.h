#pragma once

#include "platform/Exceptions.h"
#include "platform/controls/TComponent.h"

#include <functional>
#include <memory>

class TForm;

// The application object: its title, its main form, the message loop and
// the one boundary through which every event handler is called.
class TApplication : public TComponent {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    String ClassName() const override { return "TApplication"; }

    void Initialize() {}

    // Creates a form owned by the application; the first one becomes the
    // main form.
    template <class Form>
    void CreateForm(Form*& reference)
    {
        reference = new Form(this);
        if (!mainForm_)
            mainForm_ = reference;
    }

    // Shows the main form and runs the message loop until it is closed.
    void Run();
    void Terminate();

    TForm* MainForm() const { return mainForm_; }
    const String& Title() const { return title_; }
    void SetTitle(const String& title) { title_ = title; }

    // The full path of the running program file.
    static String ExeName();

    // The handler boundary. Every call the layer makes into program code
    // from the event loop goes through here: an Exception that escapes the
    // handler ends a left-button drag (the control that holds the pointer
    // gets the release, outside itself) and goes to OnException (an EAbort
    // is dropped silently), and the loop goes on. Drawing done by the handler
    // reaches the screen, and the accessible descriptions it changed reach
    // a screen reader, before this returns.
    void Dispatch(const std::function<void()>& handler);

    // Reports an exception the way the boundary does.
    void HandleException(const Exception& error);

    // Shows an error that escaped a handler; without one the message is
    // shown in a plain box.
    std::function<void(const Exception&)> OnException;

    struct Native;

private:
    std::unique_ptr<Native> native_;
    TForm* mainForm_ = nullptr;
    String title_;
};

extern TApplication* Application;
