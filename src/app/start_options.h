#pragma once
// The editor's command line: options for this run only (the stored settings are not changed by
// them) and the configuration file a file manager hands over on a double click.
#include <string>
#include <vector>

namespace harmovel {

struct StartOptions {
    bool demo = false;          // link to the built-in demo organ for this run
    std::string port;           // use this device for this run
    std::string screenshot;     // link (or show the file offline), write the console to this PNG and end
    std::string configuration;  // a configuration file to open (absolute path)
    int view = 0;               // the view the screenshot shows (CMainPage::View); 0 for the start view
    bool noSplash = false;      // start without the About splash (tests and scripts)

    // A run that does one thing and ends: it shares nothing with an editor already running.
    bool OneShot() const { return !screenshot.empty(); }
};

// The view named on the command line ("param", "lp", "stops", "setup"); 0 for an unknown name.
int ViewFromOptionName(const std::string& name);

// What --help prints.
extern const char kEditorUsage[];

// The arguments after the program name (Qt's own already taken out). False, with `error`
// saying what is wrong, for an unknown option, a missing value or more than one file. A file
// is made absolute, since a running editor may be asked to open it from elsewhere.
bool ParseStartOptions(int argc, const char* const* argv, StartOptions& options,
                       std::string& error);
// The long names of every option the parser knows ("--demo", "--port", ...), for the check that
// the usage and the manual page name them all.
std::vector<std::string> EditorKnownOptions();

}  // namespace harmovel
