#pragma once
// A subcommand's work with the organ beyond describing it: the session (port and link), the
// transfer engine and the maintenance commands on Qt's event loop, and the progress on standard
// error. The engine has the link's messages first; store and erase results go on to the
// maintenance commands.
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/session.h"
#include "comm/maintenance.h"
#include "comm/transfer_engine.h"
#include "qt/qt_transfer_host.h"

namespace harmovel::cli {

// The engine's waits on the organ: each answer may take --timeout, and the slow steps (erasing
// before the first packet, installing, a WAIT) at least what the engine allows them.
TransferLimits TransferLimitsFor(double timeoutSeconds);

class OrganJob {
  public:
    // Needs a QCoreApplication.
    explicit OrganJob(const CommonOptions& options);
    OrganJob(const OrganJob&) = delete;
    OrganJob& operator=(const OrganJob&) = delete;

    // Opens the port and links; kExitOk, or the failure's exit code (told already).
    int Link();
    // After a configuration upload: forgets the organ and links again.
    int Relink();

    // Keeps the linked organ's configuration in the library as the state that is about to be
    // overwritten; every command that overwrites the organ calls it once it is about to send.
    // A library that cannot keep it is told once and stops nothing.
    void KeepBeforeOverwrite();

    // The exit code for how a transfer ended; a failure's reason has been told by then.
    int ExitFor(TransferResult result);
    // The same for an erase of a group upload that did not succeed.
    int ExitForMaintenance(MaintenanceResult result);

    CliSession& session() { return session_; }
    COrganLink& link() { return session_.link(); }
    CTransferEngine& engine() { return engine_; }
    CMaintenance& maintenance() { return maintenance_; }
    CliProgress& progress() { return progress_; }

  private:
    bool CutShort() const;
    int ExitForCutShort();

    CliSession session_;
    platform::QtTransferHost host_;
    CliProgress progress_;
    CTransferEngine engine_;
    CMaintenance maintenance_;
};

}  // namespace harmovel::cli
