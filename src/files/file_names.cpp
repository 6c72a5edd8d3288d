/*
 * Splits paths at the last separator and derives upper-case types and extensions from the name
 * alone, so a dot in a folder name does not count.
 */
#include "files/file_names.h"

#include <cctype>

namespace harmovel::files {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Gives the index just past the last separator, or 0: "/a/b.kyl" gives 3. FileNameOf and FolderOf
// both cut here, so folder plus name is the whole path again.
size_t NameStart(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1])) return i;
    return 0;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // toupper is undefined for negative values other than EOF, and a plain char above 0x7F may be
    // negative.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string FileNameOf(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string FolderOf(std::string_view path) { return std::string(path.substr(0, NameStart(path))); }

std::string JoinFolder(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && !IsSeparator(out.back())) out.push_back('/');
    out += name;
    return out;
}

std::string FileTypeOf(std::string_view path) {
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    std::string_view after = dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
    std::string type = Upper(after.substr(0, 4));
    // Pads short types only, as substr has already cut long ones; "organ." gives four blanks.
    type.resize(4, ' ');
    return type;
}

std::string ExtensionOf(std::string_view path) {
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : Upper(std::string_view(name).substr(dot + 1));
}

}  // namespace harmovel::files
