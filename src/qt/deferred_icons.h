#pragma once
// The application's style, with the standard icons a window makes at once but may never show
// (the menu bar's extension button, shown only when the menus do not fit) made when first drawn:
// reading their picture files loads the image-format plugins, and that belongs to no first frame.
// Everything else is the platform's own style, unchanged.
class QStyle;

namespace harmovel::platform {

// Makes the application use that style; call once the QApplication exists, before the first
// window.
void UseDeferredIcons();

// True when `style` is that style.
bool DefersIcons(const QStyle* style);

}  // namespace harmovel::platform
