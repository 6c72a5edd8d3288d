#include "qt/qt_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>

#include "platform/host.h"

namespace harmovel::platform {
namespace {

struct KeyRow {
    int qtKey;
    unsigned code;
    unsigned keypadCode;  // with the keypad modifier; 0: the same as `code`
    bool extended;        // when not on the keypad
};

// Keys whose Qt code differs from their virtual key. Letters and digits share their codes
// (0x41.., 0x30..); shifted symbols map to the key that types them on a US layout.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Backspace, 0x08, 0, false},
    {Qt::Key_Tab, 0x09, 0, false},
    {Qt::Key_Backtab, 0x09, 0, false},
    {Qt::Key_Clear, 0x0C, 0, false},
    {Qt::Key_Return, 0x0D, 0, false},
    {Qt::Key_Enter, 0x0D, 0, true},
    {Qt::Key_Shift, 0x10, 0, false},
    {Qt::Key_Control, 0x11, 0, false},
    {Qt::Key_Alt, 0x12, 0, false},
    {Qt::Key_Pause, 0x13, 0, false},
    {Qt::Key_CapsLock, 0x14, 0, false},
    {Qt::Key_Escape, 0x1B, 0, false},
    {Qt::Key_Space, 0x20, 0, false},
    {Qt::Key_PageUp, 0x21, 0, true},
    {Qt::Key_PageDown, 0x22, 0, true},
    {Qt::Key_End, 0x23, 0, true},
    {Qt::Key_Home, 0x24, 0, true},
    {Qt::Key_Left, 0x25, 0, true},
    {Qt::Key_Up, 0x26, 0, true},
    {Qt::Key_Right, 0x27, 0, true},
    {Qt::Key_Down, 0x28, 0, true},
    {Qt::Key_Print, 0x2C, 0, true},
    {Qt::Key_Insert, 0x2D, 0, true},
    {Qt::Key_Delete, 0x2E, 0, true},
    {Qt::Key_Help, 0x2F, 0, false},
    {Qt::Key_Meta, 0x5B, 0, true},
    {Qt::Key_Menu, 0x5D, 0, true},
    {Qt::Key_NumLock, 0x90, 0, true},
    {Qt::Key_ScrollLock, 0x91, 0, false},
    {Qt::Key_Asterisk, 0x38, 0x6A, false},
    {Qt::Key_Plus, 0xBB, 0x6B, false},
    {Qt::Key_Equal, 0xBB, 0, false},
    {Qt::Key_Minus, 0xBD, 0x6D, false},
    {Qt::Key_Underscore, 0xBD, 0, false},
    {Qt::Key_Period, 0xBE, 0x6E, false},
    {Qt::Key_Comma, 0xBC, 0x6E, false},  // the keypad's decimal key in comma locales
    {Qt::Key_Greater, 0xBE, 0, false},
    {Qt::Key_Less, 0xBC, 0, false},
    {Qt::Key_Slash, 0xBF, 0x6F, false},
    {Qt::Key_Question, 0xBF, 0, false},
    {Qt::Key_Semicolon, 0xBA, 0, false},
    {Qt::Key_Colon, 0xBA, 0, false},
    {Qt::Key_QuoteLeft, 0xC0, 0, false},
    {Qt::Key_AsciiTilde, 0xC0, 0, false},
    {Qt::Key_BracketLeft, 0xDB, 0, false},
    {Qt::Key_BraceLeft, 0xDB, 0, false},
    {Qt::Key_Backslash, 0xDC, 0, false},
    {Qt::Key_Bar, 0xDC, 0, false},
    {Qt::Key_BracketRight, 0xDD, 0, false},
    {Qt::Key_BraceRight, 0xDD, 0, false},
    {Qt::Key_Apostrophe, 0xDE, 0, false},
    {Qt::Key_QuoteDbl, 0xDE, 0, false},
    {Qt::Key_Exclam, 0x31, 0, false},
    {Qt::Key_At, 0x32, 0, false},
    {Qt::Key_NumberSign, 0x33, 0, false},
    {Qt::Key_Dollar, 0x34, 0, false},
    {Qt::Key_Percent, 0x35, 0, false},
    {Qt::Key_AsciiCircum, 0x36, 0, false},
    {Qt::Key_Ampersand, 0x37, 0, false},
    {Qt::Key_ParenLeft, 0x39, 0, false},
    {Qt::Key_ParenRight, 0x30, 0, false},
};

// Windows-1252 codes 0x80..0x9F; 0 where that code page leaves a hole.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

VirtualKey VirtualKeyFor(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return {keypad ? 0x60u + unsigned(qtKey - Qt::Key_0) : unsigned(qtKey), false};
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return {unsigned(qtKey), false};
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return {0x70u + unsigned(qtKey - Qt::Key_F1), false};
    }
    for (const KeyRow& row : kKeys) {
        if (row.qtKey != qtKey) continue;
        if (keypad) {
            // Keypad Enter and / are the extended ones; the keypad's navigation keys are not.
            const bool extended = qtKey == Qt::Key_Enter || qtKey == Qt::Key_Slash;
            return {row.keypadCode != 0 ? row.keypadCode : row.code, extended};
        }
        return {row.code, row.extended};
    }
    return {};
}

unsigned KeyFlagsFor(const QKeyEvent& event, const VirtualKey& key) {
    unsigned flags = 0;
#ifdef Q_OS_WIN
    flags |= event.nativeScanCode() & 0xFFu;
#else
    // X11 and Wayland key codes are the kernel's, 8 up; the kernel's are the PC scan codes.
    const QString platform = QGuiApplication::platformName();
    if ((platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) &&
        event.nativeScanCode() >= 8) {
        flags |= (event.nativeScanCode() - 8) & 0xFFu;
    }
#endif
    if (key.extended) flags |= 0x100;
    if (event.isAutoRepeat()) flags |= 0x4000;
    if (event.modifiers() & Qt::ShiftModifier) flags |= kKeyFlagShift;
    if (event.modifiers() & Qt::ControlModifier) flags |= kKeyFlagControl;
    return flags;
}

std::vector<unsigned> CharacterCodesFor(const QString& text) {
    std::vector<unsigned> codes;
    codes.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            ++i;  // a character outside the basic plane: no font of ours has it
            codes.push_back('?');
            continue;
        }
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            codes.push_back(c);
            continue;
        }
        unsigned code = '?';
        for (size_t k = 0; k < kCp1252High.size(); ++k) {
            if (kCp1252High[k] != 0 && kCp1252High[k] == c) code = unsigned(0x80 + k);
        }
        codes.push_back(code);
    }
    return codes;
}

}  // namespace harmovel::platform
