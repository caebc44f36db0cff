#pragma once

#include "ModalOwner.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Notes the active window and its focused widget before a modal window of
// the program opens, and gives both back when it has closed, so the user
// types on where they were. Either may go away meanwhile.
class FocusAfterModal {
public:
    FocusAfterModal() : active_(QApplication::activeWindow()), focused_(QApplication::focusWidget()) {}

    ~FocusAfterModal()
    {
        if (!active_)
            return;
        active_->activateWindow();
        if (focused_)
            focused_->setFocus(Qt::OtherFocusReason);
    }

    FocusAfterModal(const FocusAfterModal&) = delete;
    FocusAfterModal& operator=(const FocusAfterModal&) = delete;

    // The modal window's owner: the window that was active, or else the
    // program's first shown one.
    QWidget* activeWindow() const { return active_ ? active_.data() : modalOwner(); }

private:
    QPointer<QWidget> active_;
    QPointer<QWidget> focused_;
};
