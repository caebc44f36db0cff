#pragma once

// A control of the main window found by its name, as the class the test
// expects; the test stops at once when there is none, rather than failing
// later on a null control.

#include "ui/FormTintomat.h"

#include <QtGlobal>

template <class Control>
Control& named(const TFormTintomat& form, const char* name)
{
    auto* control = dynamic_cast<Control*>(form.FindComponent(name));
    if (!control)
        qFatal("no control named %s", name);
    return *control;
}
