#pragma once
// Names of the files the editor reads and writes: the part of a path without its folder, the
// folder, and the four-character file type that every transfer and every open is tagged with.
#include <string>
#include <string_view>

namespace harmovel::files {

// The file name without its folder ("C:\a\b.kyl" and "/a/b.kyl" both give "b.kyl").
std::string FileNameOf(std::string_view path);
// The folder up to and including the last separator; empty when the path has none.
std::string FolderOf(std::string_view path);
// A name joined to a folder as FolderOf gives it (empty folder: the name alone).
std::string JoinFolder(std::string_view folder, std::string_view name);

// The first four characters after the last "." of the file name (the whole name when it has
// none), upper-cased and padded with blanks: "organ.kyl" -> "KYL ", "x.kylx" -> "KYLX".
std::string FileTypeOf(std::string_view path);
// Everything after the last "." of the file name, upper-cased; empty when there is no ".".
std::string ExtensionOf(std::string_view path);

}  // namespace harmovel::files
