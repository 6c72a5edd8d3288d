// Every test program keeps its snapshots in an organ library of its own, made when the program
// starts and removed when it ends: ctest runs each test as a program of its own, so no test
// finds another's snapshots (or the user's), and the programs a test starts share its library.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class OwnLibrary {
  public:
    OwnLibrary() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hv-test-library-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        setenv("HARMOVEL_LIBRARY", (folder_ / "library.sqlite").c_str(), 1);
    }
    ~OwnLibrary() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

  private:
    std::filesystem::path folder_;
};

const OwnLibrary g_ownLibrary;

}  // namespace
