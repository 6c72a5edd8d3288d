#pragma once
// The editor's texts as Qt strings. The organ sends its names one byte a character in Latin-1,
// and the program's own texts are plain ASCII, so what the console shows in menus and titles
// is Latin-1 throughout. Message texts may also carry file names and the system's messages,
// which are UTF-8: they are read as UTF-8 where they are valid UTF-8, else as Latin-1.
#include <QString>
#include <string_view>

namespace harmovel::platform {

// Latin-1: each byte is the character of that code (menus, the window title, organ fields).
QString FromLatin1Text(std::string_view text);

// UTF-8 when the bytes are valid UTF-8, Latin-1 otherwise (message boxes, dialog texts).
QString FromMixedText(std::string_view text);

}  // namespace harmovel::platform
