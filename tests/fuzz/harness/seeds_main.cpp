// fuzz-seeds CORPUS_DIR OUT_DIR: writes the bytes of every corpus file as libFuzzer's seed
// files, one per corpus file and named after it. Exit 1 for a corpus file that cannot be read.
#include <cstdio>
#include <fstream>

#include "support/corpus_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz-seeds CORPUS_DIR OUT_DIR\n");
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    int status = 0;
    for (const auto& file : harmovel::test::ReadCorpus(argv[1])) {
        if (!file.error.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.path.c_str(), file.error.c_str());
            status = 1;
            continue;
        }
        std::ofstream out(std::filesystem::path(argv[2]) / file.path.filename(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
    }
    return status;
}
