// organ-sim: serves the simulated organ on a pseudo-terminal, so the editor can be driven
// against it through a real serial device. Prints the device path on its first line.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "organ_sim_server.h"
#include "resources/program_info.h"
#include "sim/sim_options.h"

int main(int argc, char** argv) {
    using namespace harmovel::sim;
    if (auto code = harmovel::resources::AnswerInfoOptions(argc, argv, "organ-sim", OrganSimUsage()))
        return *code;
    OrganSimOptions options;
    std::string error;
    if (!ParseOrganSimArgs({argv + 1, argv + argc}, &options, &error)) {
        std::fprintf(stderr, "organ-sim: %s\n%s", error.c_str(), OrganSimUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(OrganSimUsage(), stdout);
        return 0;
    }

    COrganSimServer server(options);
    if (!server.Open()) return 1;
    struct sigaction sa {};
    sa.sa_handler = COrganSimServer::Stop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", server.devicePath().c_str());
    std::fflush(stdout);
    return server.Serve();
}
