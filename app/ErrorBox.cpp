#include "ErrorBox.h"

#include "platform/MessageBox.h"
#include "platform/TApplication.h"

String errorBoxText(const String& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void showErrorBox(const Exception& error)
{
    MessageBox(Application->Title(), errorBoxText(error.Message()), TMessageBoxIcon::Stop);
}
