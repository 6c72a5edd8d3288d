#pragma once
// A test that needs a program of the machine (Xvfb, xwd...) skips without it on a developer's
// machine, but fails under CI (CI=true), where ./test has installed everything: a missing install
// step must show up as a failure, not as a quiet skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace harmovel::test {
inline bool RunningUnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}
}  // namespace harmovel::test

#define HV_NEEDS(available, what)                                            \
    do {                                                                     \
        if (!(available)) {                                                  \
            if (::harmovel::test::RunningUnderCi()) FAIL() << (what);        \
            GTEST_SKIP() << (what);                                          \
        }                                                                    \
    } while (0)
