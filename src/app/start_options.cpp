/*
 * Turns the command line into a StartOptions value or a one-line reason for refusing it. One table
 * of options feeds the Qt parser, the wording of refusals and the list of known names, so these
 * stay in step. Parsing goes from Qt's syntax check, through the editor's own messages for what Qt
 * rejects, to checks on values, the view and the file. The caller's options are written only when
 * everything has passed.
 */
#include "app/start_options.h"

#include <QCommandLineParser>
#include <QStringList>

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
    // The match is exact and case-sensitive: "lp" is found, "LP" gives 0, which the parser below
    // refuses.
    for (const Named& v : kViews)
        if (name == v.name) return v.view;
    return 0;
}

const char kEditorUsage[] =
    "Usage: harmovel-editor [--demo] [--port DEVICE] [--screenshot FILE.png] [--no-splash] [FILE.kyl]\n"
    "  --demo             link to the built-in demo organ at start\n"
    "  --port DEVICE      use this serial device\n"
    "  --screenshot FILE  link to the organ (or, with FILE.kyl, show that file offline),\n"
    "                     write the console to FILE (PNG) and end\n"
    "  --view VIEW        the view the screenshot shows: param, lp, stops or setup\n"
    "                     (default: the view the editor starts with)\n"
    "  --no-splash        start without the About splash (for tests and scripts)\n"
    "  FILE.kyl           open this organ configuration without an organ (no link at start)\n"
    "  --version          print the version and end\n"
    "  --help             print this help and end\n"
    "The stored settings are not changed by these options.\n";

namespace {

// The options the editor knows, with what the refusal of a missing value says they need;
// --version and --help are answered before the parser runs, and are known to it for that.
struct StartOption {
    const char* name;
    const char* needs;   // null for a switch
};

// A new option needs a row here and a line in ParseStartOptions that reads it by the same name.
constexpr StartOption kStartOptions[] = {
    {"demo", nullptr},
    {"port", "a device"},
    {"screenshot", "a file name"},
    {"view", "a view (param, lp, stops or setup)"},
    {"no-splash", nullptr},
    {"version", nullptr},
    {"help", nullptr},
};

void AddStartOptions(QCommandLineParser& parser) {
    // With this mode "-port" means the same as "--port"; Qt's default would split it into the
    // letters p, o, r and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const StartOption& option : kStartOptions) {
        QCommandLineOption o(QString::fromLatin1(option.name));
        // A value name that is not empty is what makes Qt expect a value; without one the option
        // is a switch.
        if (option.needs) o.setValueName(QStringLiteral("VALUE"));
        parser.addOption(o);
    }
}

// The argument as it was written, for a refusal: "-x" or "--bogus", not Qt's bare "x".
std::string AsWritten(const QString& name, const QStringList& arguments) {
    for (const QString& a : arguments)
        if (a == QLatin1String("-") + name || a == QLatin1String("--") + name ||
            a.startsWith(QLatin1String("--") + name + QLatin1Char('=')))
            return a.toStdString();
    return "--" + name.toStdString();
}

}  // namespace

std::vector<std::string> EditorKnownOptions() {
    std::vector<std::string> names;
    for (const StartOption& option : kStartOptions) names.push_back(std::string("--") + option.name);
    return names;
}

bool ParseStartOptions(int argc, const char* const* argv, StartOptions& options,
                       std::string& error) {
    // The program name stays in the list, because Qt's parse() skips the first entry.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    AddStartOptions(parser);
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            error = "unknown option \"" + AsWritten(parser.unknownOptionNames().front(), arguments) + "\"";
            return false;
        }
        // Otherwise Qt refuses a switch given a value ("--demo=1", an option the editor does
        // not know in that form) or a missing value, which can only follow the last argument.
        for (const StartOption& option : kStartOptions)
            if (!option.needs)
                for (const QString& a : arguments)
                    if (a.startsWith(QLatin1String("--") + QLatin1String(option.name) + QLatin1Char('='))) {
                        error = "unknown option \"" + a.toStdString() + "\"";
                        return false;
                    }
        // With "--demo --port", AsWritten gives "--port", which equals the last argument, so the
        // message becomes "--port needs a device".
        for (const StartOption& option : kStartOptions)
            if (option.needs && AsWritten(QString::fromLatin1(option.name), arguments) == arguments.back().toStdString()) {
                error = std::string("--") + option.name + " needs " + option.needs;
                return false;
            }
        error = parser.errorText().toStdString();
        return false;
    }
    // Filled apart from the caller's options, so a refusal further down leaves those as they were.
    StartOptions o;
    for (const StartOption& option : kStartOptions) {
        const QString name = QString::fromLatin1(option.name);
        // Qt accepts "--screenshot=" with nothing after the sign. Let through, the empty name
        // would make OneShot() false and start an ordinary editor session.
        if (option.needs && parser.isSet(name) && parser.value(name).isEmpty()) {
            error = std::string("--") + option.name + " needs " + option.needs;
            return false;
        }
    }
    o.demo = parser.isSet(QStringLiteral("demo"));
    o.noSplash = parser.isSet(QStringLiteral("no-splash"));
    o.port = parser.value(QStringLiteral("port")).toStdString();
    o.screenshot = parser.value(QStringLiteral("screenshot")).toStdString();
    if (parser.isSet(QStringLiteral("view"))) {
        const std::string name = parser.value(QStringLiteral("view")).toStdString();
        o.view = ViewFromOptionName(name);
        if (o.view == 0) {
            error = "unknown view \"" + name + "\" (param, lp, stops or setup)";
            return false;
        }
    }
    const QStringList files = parser.positionalArguments();
    for (const QString& file : files) {
        // File names go back to the local encoding they were read in, while the other values
        // become UTF-8.
        const std::string a = file.toLocal8Bit().toStdString();
        if (a.empty()) {
            error = "an empty file name";
            return false;
        }
        // A non-empty configuration doubles as the mark that a file has been seen, so a second one
        // is refused even if it is the same.
        if (!o.configuration.empty()) {
            error = "only one configuration file can be opened";
            return false;
        }
        // The error code keeps a failure from throwing; the name is then used as given. Otherwise,
        // started in /home/a, "x/../b.kyl" becomes "/home/a/b.kyl", whether or not the file
        // exists.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(a, ec);
        o.configuration = ec ? a : absolute.lexically_normal().string();
    }
    options = o;
    return true;
}

}  // namespace harmovel
