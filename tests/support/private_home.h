#pragma once
// A home of the tests' own: whatever a test runs (Qt's settings and file-dialog history, font
// caches, lock files in the temporary folder) lands there, never among the user's files.
#include <filesystem>
#include <string>
#include <vector>

namespace harmovel::test {

// Environment entries ("NAME=value") that put a child program's home, configuration, caches,
// data and temporary files in `dir`, which is made if need be.
std::vector<std::string> PrivateHomeEnvironment(const std::filesystem::path& dir);

// Points this process's home, configuration, caches, data and temporary folder at a folder made
// for it, removed when the process ends. Call it before anything has read them (before making a
// QApplication); later calls return the same folder.
const std::filesystem::path& UsePrivateHome();

// The folder UsePrivateHome made; empty when it has not been called.
const std::filesystem::path& PrivateHome();

// The user's real home as the system records it, whatever HOME says.
std::filesystem::path RealHome();

}  // namespace harmovel::test
