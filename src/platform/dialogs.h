#pragma once
// The platform's own dialogs: the desktop draws them, the classes in dialogs/ hold their
// fields, texts and rules. Modal runs return when the user leaves the dialog and keep serving
// timers and serial input meanwhile. The capture, progress and wait boxes are shown while the
// caller goes on (typically inside Host::RunModal, waiting for the dialog's ended()); the host
// reads the dialog when it is shown and at each update, tells it when the user closes the box,
// and forgets it at close. Close a shown dialog before its object goes away.
namespace harmovel {
class ConfigurationDialog;
class OrganInfoDialog;
class CaptureIdDialog;
class ProgressDialog;
class WaitDialog;
}  // namespace harmovel

namespace harmovel::platform {

class DialogHost {
  public:
    virtual ~DialogHost() = default;

    // --- modal: true when left with OK (the dialog has accepted), false when cancelled
    virtual bool RunConfigurationDialog(ConfigurationDialog& dialog) = 0;
    // OK is refused, with the dialog's message in an error box, until the dialog accepts it.
    virtual bool RunOrganInfoDialog(OrganInfoDialog& dialog) = 0;

    // --- shown while the caller goes on; input to the window is held back while one is shown.
    // Showing a dialog of a kind already shown replaces it. False when it cannot be shown.
    virtual bool ShowCaptureIdDialog(CaptureIdDialog& dialog) = 0;
    // Shows the dialog's present lines; ignored unless `dialog` is the one shown.
    virtual void UpdateCaptureIdDialog(const CaptureIdDialog& dialog) = 0;
    virtual void CloseCaptureIdDialog() = 0;

    virtual bool ShowProgressDialog(ProgressDialog& dialog) = 0;
    // Title, range and position.
    virtual void UpdateProgressDialog(const ProgressDialog& dialog) = 0;
    virtual void CloseProgressDialog() = 0;

    virtual bool ShowWaitDialog(WaitDialog& dialog) = 0;
    virtual void UpdateWaitDialog(const WaitDialog& dialog) = 0;
    virtual void CloseWaitDialog() = 0;
};

}  // namespace harmovel::platform
