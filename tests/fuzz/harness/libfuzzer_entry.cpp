// libFuzzer's entry into the one target linked with it.
#include "fuzz/harness/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    harmovel::fuzz::Targets().front().run({data, size});
    return 0;
}
