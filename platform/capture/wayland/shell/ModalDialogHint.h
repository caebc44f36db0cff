#pragma once

class QWindow;

// Marks a window that is about to show as a modal dialog for the compositor,
// where the compositor offers gtk_shell1 (GNOME's mutter): mutter places a
// window over its parent only when it knows it is a dialog, and the parent
// alone does not say so. Elsewhere, and off Wayland, it does nothing.
// It must reach the compositor after the window's role and before its first
// picture, so it is sent at the window's first expose.
void markModalDialogWhenShown(QWindow& window);
