#pragma once
// The end-to-end suites' display: an Xvfb server of the test's own, and its top-level windows
// as xwininfo lists them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace harmovel::test {

inline bool Exists(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// One top-level window of the display: its id, title and size.
struct XWindow {
    std::string id;
    std::string title;
    int width = 0;
    int height = 0;
};

inline std::vector<XWindow> ListWindows(const std::string& display) {
    std::string out, err;
    RunProgram("/usr/bin/xwininfo", {"-display", display, "-root", "-children"}, &out, &err, 5000);
    std::vector<XWindow> windows;
    std::regex line(R"re(\s+(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)\+)re");
    std::smatch m;
    std::istringstream in(out);
    std::string l;
    while (std::getline(in, l))
        if (std::regex_search(l, m, line)) windows.push_back({m[1], m[2], std::stoi(m[3]), std::stoi(m[4])});
    return windows;
}

// Starts an Xvfb server of the test's own; the display's name (":N"), or empty when none started.
// The server picks a free display number itself, under the number's lock file, so that runs at
// the same time never share a display, and names it on its standard output once it takes
// connections (a socket file alone may be there before that). It never resets: by default the
// server resets when its last client leaves and closes every connection still being made at that
// moment, so that a window search ending just as the editor connects would end the editor.
inline std::string StartDisplay(ChildProcess& xvfb) {
    std::string number;
    if (!xvfb.Start("/usr/bin/Xvfb",
                    {"-displayfd", "1", "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}) ||
        !xvfb.ReadLine(&number) || number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return {};
    return ":" + number;
}

// What a program that should have shown a window is doing: whether it runs and in which state,
// where the system has it wait, its threads' stacks when gdb is there, the display's windows and
// what it printed. For the failure message of a test whose window never came.
inline std::string WhatItIsDoing(ChildProcess& program, const std::string& display) {
    namespace fs = std::filesystem;
    program.WaitUntil([] { return false; }, 200);   // collect what it printed meanwhile
    std::ostringstream o;
    const pid_t pid = program.pid();
    const fs::path proc = "/proc/" + std::to_string(pid);
    std::string stat, wchan;
    std::getline(std::ifstream(proc / "stat"), stat);
    std::getline(std::ifstream(proc / "wchan"), wchan);
    if (pid <= 0 || stat.empty()) {
        o << "it has ended";
    } else {
        o << "it runs (" << stat.substr(0, 120) << "), waiting in " << (wchan.empty() ? "?" : wchan);
        if (fs::exists("/usr/bin/gdb")) {
            std::string stacks;
            RunProgram("/usr/bin/gdb", {"-batch", "-p", std::to_string(pid), "-ex", "thread apply all bt 12"}, &stacks,
                       nullptr, 20000);
            o << "\n" << stacks;
        }
    }
    o << "\nthe display's windows:";
    for (const auto& w : ListWindows(display)) o << " \"" << w.title << "\"";
    o << "\nits output: " << program.err();
    return o.str();
}

}  // namespace harmovel::test
