// harmovel-cli: the editor's organ link for scripts and technicians at a terminal.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/describe.h"
#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "console/parameter_tags.h"
#include "model/layouts.h"
#include "model/setup_params.h"
#include "platform/qt/demo_serial_device.h"
#include "platform/qt/qt_serial_device.h"
#include "platform/qt/serial_provider.h"

using namespace harmovel;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitNoOrgan = 2;
constexpr int kExitUnsupported = 3;

const char kUsage[] =
    "Usage: harmovel-cli describe --port DEVICE [--json] [--timeout SECONDS] [--manufacturer HEX]\n"
    "\n"
    "Links to the organ on DEVICE (a serial device such as /dev/ttyUSB0, or \"demo\" for the\n"
    "built-in demo organ) and prints what it reported.\n"
    "\n"
    "  --json              print one JSON object instead of text\n"
    "  --timeout SECONDS   how long to wait for the organ to answer (default 8)\n"
    "  --manufacturer HEX  the organ's manufacturer ID (default 7D)\n";

struct Options {
    std::string port;
    bool json = false;
    double timeout = 8.0;
    uint8_t manufacturer = kDefaultManufacturerId;
};

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    if (argc < 2 || std::strcmp(argv[1], "describe") != 0) {
        error = argc < 2 ? "no command given" : std::string("unknown command \"") + argv[1] + "\"";
        return false;
    }
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--json") {
            o.json = true;
        } else if (a == "--port") {
            const char* v = value("a device");
            if (!v) return false;
            o.port = v;
        } else if (a == "--timeout") {
            const char* v = value("a number of seconds");
            if (!v) return false;
            char* end = nullptr;
            o.timeout = std::strtod(v, &end);
            if (!end || *end || !(o.timeout > 0) || o.timeout > 3600) {
                error = std::string("bad time-out \"") + v + "\" (seconds, more than 0)";
                return false;
            }
        } else if (a == "--manufacturer") {
            const char* v = value("a hexadecimal byte");
            if (!v) return false;
            char* end = nullptr;
            long m = std::strtol(v, &end, 16);
            if (!end || *end || m < 0 || m > 0x7F) {
                error = std::string("bad manufacturer ID \"") + v + "\" (hexadecimal, 00 to 7F)";
                return false;
            }
            o.manufacturer = static_cast<uint8_t>(m);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (o.port.empty()) {
        error = "--port DEVICE is required";
        return false;
    }
    return true;
}

// What the link shows on the screen, kept for printing; the rest of the screen is not needed.
class CliScreen : public LinkScreen {
public:
    bool LinkSwitchOn() const override { return true; }
    void SetLinkSwitch(int) override {}
    void RestartLinkTimeout() override { identityAnswered = true; }
    void StopLinkTimeout() override { identityAnswered = true; }
    void ShowWarning(std::string_view text) override { warning = text; }
    void EnablePagesAndMenus() override {}
    void SetPaintEnabled(bool) override {}
    void SetStatusEnabled(bool) override {}
    void RepaintMain() override {}
    void SetTitle(std::string_view) override {}
    void SetStatus(std::string_view caption, std::string_view value) override {
        if (caption == "Link To Organ" && value == "Successful!!!") complete = true;
    }
    void ReloadMenuBar(bool) override {}
    void OrganForgotten() override { setup.values.clear(); hasLayout = false; }
    void AddSectionSelector(int) override {}
    void SetSectionName(int, std::string_view) override {}
    void ClearSectionItems() override {}
    void AppendSectionItem(int, std::string_view) override {}
    void BuildFromLayout(int layoutIndex) override { options = GetModelLayout(layoutIndex).options; hasLayout = true; }
    void VoiceMenuChanged() override {}
    bool SetStopTabText(int, std::string_view) override { return false; }
    bool SetStopTabOn(int, bool) override { return false; }
    bool IsStopTabSelected(int) const override { return false; }
    void SelectVoice(VoiceEntry&) override {}
    void SelectFirstVoice() override {}
    void VoiceValueChanged(VoiceField, int) override {}
    void CompensationChanged(CompCurve, int, int) override {}
    void SetActiveSwitch(int) override {}
    void NotePlayed(bool, int, bool) override {}
    void SetupValueChanged(const SetupParameter& setting, int value) override {
        if (hasLayout && SetupParameterExists(options, setting)) setup.values[SetupTag(setting)] = value;
    }
    void SplitLineChanged(int, std::string_view) override {}

    bool identityAnswered = false;
    bool complete = false;
    std::string warning;
    bool hasLayout = false;
    LayoutOptions options{};
    cli::SetupValues setup;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
    Options opt;
    std::string error;
    if (!ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "harmovel-cli: %s\n\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }

    QCoreApplication app(argc, argv);
    std::unique_ptr<platform::SerialDevice> device;
    bool demo = opt.port == "demo";
    if (demo) {
        sim::SimConfig config;
        config.modelHigh = 0x61;   // a four-manual 66-stop console
        config.modelLow = 0x00;
        config.manufacturerId = opt.manufacturer;
        device = std::make_unique<platform::DemoSerialDevice>(config);
    } else {
        device = std::make_unique<platform::QtSerialDevice>();
    }
    const std::string where = demo ? std::string("the demo organ") : opt.port;

    CSerialPort port(*device);
    CliScreen screen;
    COrganLink link(screen, [&](const uint8_t* p, size_t n) { return port.Write(p, n); }, opt.manufacturer);

    int exitCode = -1;
    auto finish = [&](int code) {
        if (exitCode < 0) {
            exitCode = code;
            QCoreApplication::exit(code);
        }
    };

    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setInterval(static_cast<int>(opt.timeout * 1000));
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        if (!screen.identityAnswered)
            std::fprintf(stderr, "harmovel-cli: no answer from the organ on %s within %g s.\n"
                                 "Please, connect RS-232 to the organ and retry.\n",
                         where.c_str(), opt.timeout);
        else if (!link.hasOrgan())
            std::fprintf(stderr, "harmovel-cli: the device on %s answered, but not as an organ this editor "
                                 "knows (check --manufacturer).\n", where.c_str());
        else
            std::fprintf(stderr, "harmovel-cli: the organ on %s stopped answering before its description "
                                 "was complete (nothing for %g s).\n", where.c_str(), opt.timeout);
        finish(kExitNoOrgan);
    });

    port.SetNotify([&](size_t) {
        link.OnSerialData(port);
        if (!screen.warning.empty()) {
            std::fprintf(stderr, "harmovel-cli: %s\n", screen.warning.c_str());
            finish(kExitUnsupported);
        } else if (screen.complete) {
            finish(kExitOk);
        } else if (screen.identityAnswered) {
            timeout.start();   // while describing, the time-out counts silence
        }
    });

    if (!OpenSerialPort(port, demo ? std::string("demo") : opt.port, kOrganBaudRate, 8, 0, 0, 0)) {
        std::fprintf(stderr, "harmovel-cli: cannot open %s: %s\n", opt.port.c_str(), port.LastError().c_str());
        platform::QtSerialProvider ports;
        std::string advice = demo ? std::string() : ports.OpenFailureAdvice(opt.port, port.LastError());
        if (!advice.empty()) std::fprintf(stderr, "%s\n", advice.c_str());
        return kExitNoOrgan;
    }
    timeout.start();
    QTimer::singleShot(0, [&] { link.StartLink(); });
    app.exec();
    port.Close();

    if (exitCode != kExitOk) return exitCode;
    std::string text = opt.json ? cli::DescribeJson(link, screen.setup) : cli::DescribeText(link, screen.setup);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
}
