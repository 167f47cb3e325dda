#pragma once

class QWidget;

namespace pirolan::qt {

// Tells an X11 window manager that the window's frame is fixed: it can be
// moved, minimised and closed, not resized or maximised, and has no resize
// handles. Qt's own Motif hints always offer resizing, whatever the window
// flags say. Elsewhere (Wayland, offscreen) there is nothing to add: the
// equal minimum and maximum sizes say it.
// Call it once the native window exists and before it is mapped, since
// window managers read the hints when they take a window on.
void TellFixedFrame(QWidget& window);

}  // namespace pirolan::qt
