#include "app/start_options.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "views/main_page.h"

namespace harmovel {

int ViewFromOptionName(const std::string& name) {
    struct Named {
        const char* name;
        int view;
    };
    static constexpr Named kViews[] = {
        {"param", CMainPage::kViewParamEdit},
        {"lp", CMainPage::kViewLpEdit},
        {"stops", CMainPage::kViewStopsMap},
        {"setup", CMainPage::kViewSetup},
    };
    for (const Named& v : kViews)
        if (name == v.name) return v.view;
    return 0;
}

const char kEditorUsage[] =
    "Usage: harmovel-editor [--demo] [--port DEVICE] [--screenshot FILE.png] [FILE.kyl]\n"
    "  --demo             link to the built-in demo organ at start\n"
    "  --port DEVICE      use this serial device\n"
    "  --screenshot FILE  link to the organ (or, with FILE.kyl, show that file offline),\n"
    "                     write the console to FILE (PNG) and end\n"
    "  --view VIEW        the view the screenshot shows: param, lp, stops or setup\n"
    "                     (default: the view the editor starts with)\n"
    "  FILE.kyl           open this organ configuration without an organ (no link at start)\n"
    "  --version          print the version and end\n"
    "  --help             print this help and end\n"
    "The stored settings are not changed by these options.\n";

bool ParseStartOptions(int argc, const char* const* argv, StartOptions& options,
                       std::string& error) {
    StartOptions o;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& to, const char* what) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = a + " needs " + what;
                return false;
            }
            to = argv[++i];
            return true;
        };
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "--demo") {
            o.demo = true;
        } else if (!optionsEnded && a == "--port") {
            if (!value(o.port, "a device")) return false;
        } else if (!optionsEnded && a == "--screenshot") {
            if (!value(o.screenshot, "a file name")) return false;
        } else if (!optionsEnded && a == "--view") {
            std::string name;
            if (!value(name, "a view (param, lp, stops or setup)")) return false;
            o.view = ViewFromOptionName(name);
            if (o.view == 0) {
                error = "unknown view \"" + name + "\" (param, lp, stops or setup)";
                return false;
            }
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            error = "unknown option \"" + a + "\"";
            return false;
        } else if (a.empty()) {
            error = "an empty file name";
            return false;
        } else if (!o.configuration.empty()) {
            error = "only one configuration file can be opened";
            return false;
        } else {
            std::error_code ec;
            const std::filesystem::path absolute = std::filesystem::absolute(a, ec);
            o.configuration = ec ? a : absolute.lexically_normal().string();
        }
    }
    options = o;
    return true;
}

}  // namespace harmovel
