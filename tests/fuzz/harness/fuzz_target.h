#pragma once
// One fuzz target: `run` puts an input through the code under test and stops the process on
// any broken invariant (libFuzzer keeps the input as the reproducer); `outcome` says in a few
// lines what the input amounts to ("ignored", "rejected: why", or the record it produces),
// which the corpus replay compares with the expectation kept beside each corpus file.
//
// A target is one file, tests/fuzz/NAME_fuzz.cpp, ending with HV_FUZZ_TARGET("NAME", Run,
// Outcome); its seeds are tests/corpus/NAME/.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace harmovel::fuzz {

using Input = std::span<const uint8_t>;

struct Target {
    const char* name;
    void (*run)(Input);
    std::string (*outcome)(Input);
};

bool Register(const Target& target);
const std::vector<Target>& Targets();

// Reports the broken invariant on standard error and aborts.
[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace harmovel::fuzz

#define HV_FUZZ_CHECK(cond) ((cond) ? void(0) : ::harmovel::fuzz::Fail(#cond, __FILE__, __LINE__))

#define HV_FUZZ_TARGET(name, run, outcome) \
    [[maybe_unused]] static const bool hvFuzzTargetRegistered = ::harmovel::fuzz::Register({name, run, outcome})
