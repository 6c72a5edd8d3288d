#pragma once
// The end-to-end suites' display: an Xvfb server of the test's own, and its top-level windows
// as xwininfo lists them.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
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

// Starts Xvfb on a free display number; the display's name (":N"), or empty when none started.
inline std::string StartDisplay(ChildProcess& xvfb) {
    namespace fs = std::filesystem;
    for (int n = 70 + getpid() % 20; n < 200; ++n) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
        if (!xvfb.Start("/usr/bin/Xvfb", {":" + std::to_string(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}))
            return {};
        for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
    }
    return {};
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
