#pragma once
// Qt key events in the terms the window's key handlers use: Windows-style virtual key codes,
// the key-flag word, and the 8-bit character codes the bitmap fonts cover.
#include <QString>
#include <vector>

class QKeyEvent;

namespace harmovel::platform {

struct VirtualKey {
    unsigned code = 0;      // 0: the key has no code of its own
    bool extended = false;  // the navigation keys beside the typing keys, keypad Enter and /
};

// The virtual key for a Qt key; `keypad` is Qt::KeypadModifier, which is what tells the keypad
// plus (107) from the plus of the typing keys.
VirtualKey VirtualKeyFor(int qtKey, bool keypad);

// The key-flag word of a key press: scan code in bits 0-7, extended key in bit 8, the
// previous-state bit 14 on an auto-repeat, and the Shift and Control state above 16 bits.
unsigned KeyFlagsFor(const QKeyEvent& event, const VirtualKey& key);

// The character codes the text of a key press types: Latin-1 as it is, the Windows-1252
// punctuation in 0x80..0x9F by its code there, and '?' for anything the fonts cannot show.
std::vector<unsigned> CharacterCodesFor(const QString& text);

}  // namespace harmovel::platform
