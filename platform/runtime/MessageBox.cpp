/*
 * Shows a modal message box and waits until it is closed, or hands the request to a hook set
 * through TestHooks and returns without a window.
 */
#include "MessageBox.h"

#include "FocusAfterModal.h"
#include "ModalDialog.h"
#include "platform/testing/TestHooks.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

std::function<void(const MessageBoxRequest&)>& messageBoxHook()
{
    static std::function<void(const MessageBoxRequest&)> hook;
    return hook;
}

QMessageBox::Icon qtIcon(TMessageBoxIcon icon)
{
    switch (icon) {
    case TMessageBoxIcon::Information:
        return QMessageBox::Information;
    case TMessageBoxIcon::Warning:
        return QMessageBox::Warning;
    case TMessageBoxIcon::Stop:
        return QMessageBox::Critical;
    case TMessageBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void TestHooks::SetMessageBoxHook(std::function<void(const MessageBoxRequest&)> hook)
{
    messageBoxHook() = std::move(hook);
}

void MessageBox(const String& caption, const String& text, TMessageBoxIcon icon)
{
    // An empty hook tests false, so setting one brings the real box back.
    if (messageBoxHook()) {
        messageBoxHook()({caption, text, icon});
        return;
    }
    // Declared before the box, so it notes the focus before the box takes it and gives it back
    // after the box is destroyed.
    const FocusAfterModal focus;
    QMessageBox box(qtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                    focus.activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    markModalDialog(box);
    box.exec();
}

