#pragma once

class QWidget;

namespace pirolan::qt {

// The layouts give font sizes in pixels, as the dynamic property
// "fontPixelSize" (uic knows only points, which grow with the screen's dpi
// while the layout's pixel positions do not). Applies them to root and its
// children, parents first, so a child's own size wins over an inherited one.
void ApplyPixelFonts(QWidget* root);

}  // namespace pirolan::qt
