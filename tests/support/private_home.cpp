/*
 * Builds the environment that moves a process's files into a throwaway home. One table drives both
 * uses: PrivateHomeEnvironment turns it into entries for a child program, and UsePrivateHome
 * applies the same entries to this process and keeps the folder in g_home, which stays empty if
 * mkdtemp fails.
 */
#include "support/private_home.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace harmovel::test {

namespace {

struct Variable {
    const char* name;
    const char* under;   // the folder below the private home
};

constexpr Variable kVariables[] = {
    {"HOME", ""},
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_CACHE_HOME", ".cache"},
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_STATE_HOME", ".local/state"},
    {"TMPDIR", "tmp"},
};

std::filesystem::path g_home;

void RemovePrivateHome() {
    std::error_code ignored;
    if (!g_home.empty()) std::filesystem::remove_all(g_home, ignored);
}

}  // namespace

std::vector<std::string> PrivateHomeEnvironment(const std::filesystem::path& dir) {
    std::vector<std::string> env;
    for (const Variable& v : kVariables) {
        // An empty `under` stands for `dir` itself: with dir /t, HOME is /t and TMPDIR is /t/tmp.
        const std::filesystem::path p = *v.under ? dir / v.under : dir;
        std::error_code ignored;
        std::filesystem::create_directories(p, ignored);
        env.push_back(std::string(v.name) + "=" + p.string());
    }
    return env;
}

const std::filesystem::path& UsePrivateHome() {
    if (!g_home.empty()) return g_home;
    // Read before the loop below sets TMPDIR, which temp_directory_path consults; mkdtemp then
    // overwrites the X's in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "hv-test-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return g_home;
    g_home = pattern;
    for (const std::string& entry : PrivateHomeEnvironment(g_home)) {
        const size_t eq = entry.find('=');
        setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    // Registered after g_home was constructed, so it runs before g_home is destroyed.
    std::atexit(RemovePrivateHome);
    return g_home;
}

const std::filesystem::path& PrivateHome() { return g_home; }

std::filesystem::path RealHome() {
    const passwd* pw = getpwuid(getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? std::filesystem::path(pw->pw_dir) : std::filesystem::path();
}

}  // namespace harmovel::test
