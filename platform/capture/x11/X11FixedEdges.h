#pragma once

class QWidget;

namespace x11 {

// Gives a top-level window a size that its edges cannot change, while a
// window manager may still maximise it. Where the window manager lets the
// size change all the same other than by maximising, the window takes its
// size back and keeps it fixed from then on, maximising included.
void FixWindowSize(QWidget& window, int width, int height);

} // namespace x11
