#pragma once
// File, Export Voicing Report...: the report of the configuration in the window (the organ's,
// while linked; the file's or the last organ's otherwise), written where the user chooses.
#include "console/file_commands.h"
#include "platform/host.h"

namespace harmovel {

class COrganLink;
class CSerialPort;

class CReportCommand {
  public:
    CReportCommand(platform::Host& host, const COrganLink& link, const CSerialPort& port, FileWindow& window);

    // Asks for the file and writes the report; nothing without an organ model.
    void Export();

  private:
    platform::Host& host_;
    const COrganLink& link_;
    const CSerialPort& port_;
    FileWindow& window_;
};

}  // namespace harmovel
