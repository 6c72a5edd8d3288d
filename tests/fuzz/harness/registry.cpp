/*
 * Keeps the registered targets in a static local to a function, so that Register, called from
 * static initialisers elsewhere, finds the list built whatever their order.
 */
#include "fuzz/harness/fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace harmovel::fuzz {

namespace {
std::vector<Target>& Table() {
    static std::vector<Target> targets;
    return targets;
}
}  // namespace

bool Register(const Target& target) {
    Table().push_back(target);
    return true;
}

const std::vector<Target>& Targets() { return Table(); }

void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace harmovel::fuzz
