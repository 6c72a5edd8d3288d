/*
 * Runs the link to one organ, real or demo, from opening the port to a complete description.
 * Arriving bytes go from the port through OnData to the link, whose observers fill in the setup
 * values, the warning and the completion flag. RunUntil turns Qt's event loop into a blocking wait
 * that looks at those results after each round of events. Link builds on it in two waits, first
 * for the identity and then for the description, and reports a failure on standard error.
 */
#include "cli/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/deadlines.h"
#include "cli/exit_codes.h"
#include "cli/progress.h"
#include "model/format.h"
#include "model/setup_params.h"
#include "qt/demo_serial_device.h"
#include "qt/qt_serial_device.h"
#include "qt/serial_provider.h"

namespace harmovel::cli {

namespace {

// Rounds up so that a tiny positive time does not become 0: 0.0005 s gives 1 ms. The cap comes
// before the cast, because converting a double beyond the range of int is undefined.
int Milliseconds(double seconds) {
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= 2e9 ? 2000000000 : static_cast<int>(ms);
}

}  // namespace

void CliSession::Observer::SetupValueChanged(const SetupParameter& setting, int value) {
    // Only the settings of the organ's own layout are kept.
    const OrganModel* organ = link_.organ();
    // The organ is null until the link knows one, and the layout index has to be valid before it
    // may select a layout.
    if (organ && IsValidLayoutIndex(organ->info.layoutIndex) &&
        SetupParameterExists(GetModelLayout(organ->info.layoutIndex).options, setting))
        setup.values[setting] = value;
}

// Connects the parts but opens nothing; Open does that. While listenOnly_ is set the link's writes
// report 0 bytes and never reach the port. The callbacks capture `this`, so the session must stay
// where it was built.
CliSession::CliSession(const CommonOptions& options)
    : options_(options),
      link_([this](const uint8_t* p, size_t n) { return listenOnly_ ? 0 : port_.Write(p, n); }, options.manufacturer),
      observer_(link_),
      library_(options.library) {
    link_.SetObservers({.setup = &observer_, .state = &observer_});
    const bool demo = options_.port == kDemoPort;
    if (demo) {
        sim::SimConfig config = platform::QtSerialProvider::DefaultDemoOrgan();
        // The demo organ takes the ID the link was given, so that --manufacturer works with it
        // too.
        config.manufacturerId = options_.manufacturer;
        device_ = std::make_unique<platform::DemoSerialDevice>(config);
        organ_ = "the demo organ";
    } else {
        auto device = std::make_unique<platform::QtSerialDevice>();
        // A line that takes nothing for as long as the organ may stay silent is given up on.
        device->setWriteTimeout(TimeoutMs(options_.timeout));
        device_ = std::move(device);
        organ_ = "the organ on " + options_.port;
    }
    // One command, then the tool ends: it asks for nothing it will not read.
    link_.SetAsksForVoicesAgain(false);
    // The port gets a plain pointer; device_ keeps the ownership and must live as long as the port
    // uses it.
    port_.SetDevice(device_.get());
    port_.SetNotify([this](size_t) { OnData(); });
    // An empty disconnectReason_ means still connected, so a hang-up without a reason gets a text
    // of its own; otherwise the waits would not notice it.
    port_.SetDisconnectNotify([this](const std::string& reason) {
        disconnectReason_ = reason.empty() ? std::string("the device hung up") : reason;
    });
    silence_.setSingleShot(true);
    silence_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&silence_, &QTimer::timeout, [this] { silent_ = true; });
}

CliSession::~CliSession() { port_.Close(); }

// May be called again: an open port is left alone, which is what lets Link run a second time on
// the same connection.
int CliSession::Open() {
    if (port_.isOpen()) return kExitOk;
    if (OpenSerialPort(port_, options_.port)) return kExitOk;
    std::fprintf(stderr, "harmovel-cli: cannot open %s: %s\n", options_.port.c_str(),
                 port_.LastError().c_str());
    if (options_.port != kDemoPort) {
        platform::QtSerialProvider ports;
        const std::string advice = ports.OpenFailureAdvice(options_.port, port_.LastError());
        // The line above has the system's words already; advice that only repeats them is left out.
        if (!advice.empty() && (port_.LastError().empty() || advice.find(port_.LastError()) == std::string::npos))
            std::fprintf(stderr, "%s\n", advice.c_str());
    }
    return kExitDevice;
}

// The restart without an argument reuses the interval RunUntil set. Any arriving bytes count as a
// sign of life, whether or not they form a message the link can use.
void CliSession::OnData() {
    link_.OnSerialData(port_);
    // The silence timer counts from the latest arrival.
    silent_ = false;
    silence_.start();
}

CliSession::Wait CliSession::RunUntil(const std::function<bool()>& done, double overallSeconds) {
    return RunUntil(done, [overallSeconds] { return overallSeconds; });
}

// Two limits run side by side: silence, which each arrival restarts, and the overall deadline,
// which arrivals do not move by themselves. `done` is tested first, so a result that came in with
// the last events wins over an interrupt, a disconnect or a timeout noticed in the same round.
CliSession::Wait CliSession::RunUntil(const std::function<bool()>& done,
                                      const std::function<double()>& overallSeconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;   // only there to end the wait for more events at the deadline
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    silent_ = false;
    silence_.start(Milliseconds(options_.timeout));
    Wait result = Wait::kDone;
    for (;;) {
        if (done()) break;
        if (interruptedBy_ != 0) {
            result = Wait::kInterrupted;
            break;
        }
        if (!disconnectReason_.empty()) {
            result = Wait::kDisconnected;
            break;
        }
        if (silent_) {
            result = Wait::kSilence;
            break;
        }
        // The limit is asked for anew each round, so it may grow during the wait. With 10 s
        // allowed and 3000 ms gone, 7000 ms are left; if the limit has risen to 14 s, it is 11000
        // ms.
        const int left = Milliseconds(overallSeconds()) - static_cast<int>(elapsed.elapsed());
        if (left <= 0) {
            result = Wait::kDeadline;
            break;
        }
        // Without this timer processEvents could block past the deadline when no other event
        // comes.
        wake.start(left);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    silence_.stop();
    return result;
}

// Returns only when the description is complete or the attempt has failed. The earlier results are
// cleared before StartLink, or an old warning or completion flag would end the new waits at once.
int CliSession::Link() {
    if (int rc = Open(); rc != kExitOk) return rc;
    // Linking again (after a configuration upload) starts from nothing.
    observer_.complete = false;
    observer_.warning.clear();
    observer_.setup.values.clear();
    link_.StartLink();
    auto failed = [this] { return !observer_.warning.empty(); };
    // Kept outside the waits because the second one updates it; the failure message then names the
    // deadline last in force.
    double allowed = OverallSeconds(options_.timeout, 0);
    Wait wait = RunUntil([&] { return link_.identityAnswered() || failed(); }, allowed);
    // A warning also ends a wait as kDone, so kDone alone does not mean success and the warning is
    // tested separately.
    if (wait == Wait::kDone && !failed()) {
        // The description's deadline grows as the organ announces its sections and voices.
        wait = RunUntil([&] { return observer_.complete || failed(); }, [&] {
            allowed = OverallSeconds(options_.timeout, DescriptionBytesBound(link_.organ()));
            return allowed;
        });
    }
    // Comes before the look at `wait`, so an organ that was refused gives the unsupported exit
    // code and not a device failure.
    if (failed()) {
        std::string line = PhaseText(observer_.warning);
        if (link_.unsupportedModel() != 0) line += FormatText(text::kUnsupportedModelCode, link_.unsupportedModel());
        std::fprintf(stderr, "harmovel-cli: %s\n", line.c_str());
        return kExitUnsupported;
    }
    if (wait != Wait::kDone) return ReportLinkFailure(wait, allowed);
    // Only a completely described organ gets this far, so the library is not asked about a partial
    // one.
    if (OrganModel* organ = link_.organ()) library_.Recall(*organ);
    return kExitOk;
}

// The order of the tests matters: each branch relies on the earlier ones being ruled out, from no
// identity, through an unknown organ, to an incomplete description. `seconds` is used for the
// deadline; the silence messages name the timeout option instead.
int CliSession::ReportLinkFailure(Wait wait, double seconds) {
    if (wait == Wait::kInterrupted)
        std::fprintf(stderr, "harmovel-cli: interrupted.\n");
    else if (wait == Wait::kDisconnected)
        ReportDisconnect();
    else if (!link_.identityAnswered())
        std::fprintf(stderr,
                     "harmovel-cli: no answer from %s within %g s.\n"
                     "Please, connect RS-232 to the organ and retry.\n",
                     organ_.c_str(), options_.timeout);
    else if (!link_.hasOrgan())
        std::fprintf(stderr,
                     "harmovel-cli: %s answered, but not as an organ this editor knows (check "
                     "--manufacturer).\n",
                     organ_.c_str());
    else if (wait == Wait::kDeadline)
        std::fprintf(stderr,
                     "harmovel-cli: %s did not complete its description within %.1f s: it kept "
                     "sending, but not the rest of the description (a longer --timeout gives it "
                     "more time).\n",
                     organ_.c_str(), seconds);
    else
        std::fprintf(stderr,
                     "harmovel-cli: %s stopped answering before its description was complete "
                     "(nothing for %g s).\n",
                     organ_.c_str(), options_.timeout);
    return kExitDevice;
}

void CliSession::ReportDisconnect() const {
    std::fprintf(stderr, "harmovel-cli: %s (%s: %s).\n", kPortDisconnectedText, options_.port.c_str(),
                 disconnectReason_.c_str());
}

}  // namespace harmovel::cli
