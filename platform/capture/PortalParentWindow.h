#pragma once

#include <string>

// The program's main window as the desktop's portals name the window that
// their dialogs (such as the screen-cast chooser) belong to: "x11:" and the
// X window's id in hex, or "wayland:" and the handle the compositor exported
// the window's toplevel under (xdg-foreign). The handle is empty where none
// can be had: the dialog then opens as a window of its own.
struct PortalParentWindow {
    std::string handle;
    // Why there is no handle where one was to be had, for the log; empty
    // where nothing went wrong.
    std::string failure;
};

// Asked when the first dialog is about to open, not before; a Wayland export
// is made once and kept while the window lives.
PortalParentWindow MainWindowAsPortalParent();
