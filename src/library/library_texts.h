#pragma once
// The library's own texts: what it tells on opening and why it cannot keep snapshots.
namespace harmovel::library::text {

// The library file, its damage, and the name it was moved aside to.
inline constexpr char kMovedAside[] =
    "The library %s was damaged (%s): it was moved aside as %s and a new library was started.";
inline constexpr char kDamagedKept[] = "The library %s is damaged (%s) and cannot be moved aside: it is not used.";
// The file, its schema version and this program's.
inline constexpr char kNewerSchema[] =
    "The library %s was written by a newer version of the program (schema %d; this one knows %d): "
    "it is opened read-only.";
inline constexpr char kNewerSchemaReason[] = "the library was written by a newer version of the program";
// The file and the system's or SQLite's reason.
inline constexpr char kCannotWrite[] = "the library %s cannot be written (%s)";
inline constexpr char kCannotRead[] = "the library %s cannot be opened (%s)";
// A name given to a damaged file: the file and the time, "library.sqlite.damaged-20261103-140501".
inline constexpr char kAsideSuffix[] = ".damaged-%s";

}  // namespace harmovel::library::text
