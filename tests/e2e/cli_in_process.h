#pragma once
// A command of the tool run in the test's own process (at a test's pace, with options no
// argument sets), its standard output and error captured.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace harmovel::test {

struct InProcess {
    int code = -1;
    std::string out, err;
};

inline InProcess RunInProcess(const std::function<int()>& run) {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_e2e";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);  // lives as long as the test program
    }
    InProcess r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.code = run();
    r.err = testing::internal::GetCapturedStderr();
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

}  // namespace harmovel::test
