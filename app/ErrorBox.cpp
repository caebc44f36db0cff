#include "ErrorBox.h"

#include "platform/runtime/MessageBox.h"
#include "platform/runtime/TApplication.h"

String errorBoxText(const String& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

namespace {

// True while the box is open. Events still arrive during its modal loop,
// the screen picker's timer among them; a tick that keeps failing must not
// stack a new box on the open one every 55 ms.
bool boxOpen = false;

class OpenBox {
public:
    OpenBox() { boxOpen = true; }
    ~OpenBox() { boxOpen = false; }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

} // namespace

void showErrorBox(const Exception& error)
{
    if (boxOpen)
        return;
    const OpenBox open;
    MessageBox(Application->Title(), errorBoxText(error.Message()), TMessageBoxIcon::Stop);
}
