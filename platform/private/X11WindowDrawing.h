#pragma once

class QImage;
class QWidget;

// Puts a widget's pixels straight onto its top-level window on the X server,
// at the widget's place and only where the widget is not covered, as drawing
// through a window device context does: they show at once, without a paint
// event, and the window's backing store knows nothing of them. On a window
// of a device pixel ratio other than 1 every pixel covers the physical
// pixels nearest to it. The requests wait in the connection's buffer for
// sendX11Drawing().
//
// False when the pixels cannot be put there: another platform than xcb, a
// window that is not exposed, or a visual other than 8-8-8 TrueColor in 32
// bits of the host's byte order.
bool drawOntoX11Window(QWidget& widget, const QImage& pixels);

// Sends what drawOntoX11Window() has drawn since the last call to the X
// server, without waiting for it: one write for all of it.
void sendX11Drawing();
