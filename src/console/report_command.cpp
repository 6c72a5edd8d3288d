/*
 * Builds a report from the organ model held by the link and saves it at the path the user picks.
 * Export first asks for the path, then has the window store the selected voice, and only then
 * copies the model and the setup values into a configuration, so that the copy includes what is on
 * the screen. Origin adds where the data came from.
 */
#include "console/report_command.h"

#include <ctime>

#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "files/file_texts.h"
#include "report/report_texts.h"
#include "report/voicing_report.h"

namespace harmovel {

CReportCommand::CReportCommand(platform::Host& host, const COrganLink& link, const CSerialPort& port,
                               const CFileCommands& files, FileWindow& window)
    : host_(host), link_(link), port_(port), files_(files), window_(window) {}

// Where the configuration in the window came from.
std::string CReportCommand::Origin() const {
    // A live link wins over an opened file, even when files_ still has a path.
    if (link_.linked()) return report::OrganOrigin(port_.portName());
    if (link_.modelFromFile() && !files_.openedPath().empty()) return report::FileOrigin(files_.openedPath());
    return report::text::kFromEditor;
}

void CReportCommand::Export() {
    if (!link_.organ()) return;
    platform::FileDialogOptions o;
    o.filter = report::text::kReportFilter;
    o.defaultExtension = report::text::kReportDefaultExtension;
    auto path = host_.SaveFileDialog(o);
    if (!path) return;
    // The report shows what the screen shows: the selected voice's controls first.
    window_.StoreSelectedVoice();
    // Fetched again, since the dialog and StoreSelectedVoice have run since the first check.
    const OrganModel* organ = link_.organ();
    if (!organ) return;
    const files::ConfigurationFile config =
        files::ConfigurationOf(*organ, window_.SetupOptions(), window_.SetupValues());
    report::ReportInput input;
    // The input holds the address of config, so config must outlive the save below.
    input.organ = {&config, Origin()};
    input.date = report::ReportDate(std::time(nullptr));
    if (files::SaveResult r = report::SaveVoicingReport(*path, input); !r)
        host_.ShowMessage(platform::MessageKind::kNotice, files::SaveFailureText(r.reason));
}

}  // namespace harmovel
