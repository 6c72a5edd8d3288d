#pragma once
// File, Export Voicing Report...: the report of the configuration in the window (the organ's,
// while linked; the file's opened, or the one left in the window, otherwise), written where the
// user chooses.
#include <string>

#include "console/file_commands.h"
#include "platform/host.h"

namespace harmovel {

class COrganLink;
class CSerialPort;
class CFileCommands;

class CReportCommand {
  public:
    CReportCommand(platform::Host& host, const COrganLink& link, const CSerialPort& port, const CFileCommands& files,
                   FileWindow& window);

    // Asks for the file and writes the report; nothing without an organ model.
    void Export();

  private:
    std::string Origin() const;

    platform::Host& host_;
    const COrganLink& link_;
    const CSerialPort& port_;
    const CFileCommands& files_;
    FileWindow& window_;
};

}  // namespace harmovel
