#pragma once
// The platform dialogs on Qt Widgets: Configuration and Organ Info run modally on QDialog::exec
// (a nested event loop, so timers and serial input go on); the capture, progress and wait boxes
// are shown application-modal while the caller goes on. Sizes come from the dialog templates
// in dialog units, converted with the dialog font as the platform converts them.
#include <QFont>
#include <QPointer>
#include <QSize>
#include <QString>
#include <string>

#include "platform/dialogs.h"

class QWidget;

namespace harmovel::platform {

class CaptureIdWindow;
class ProgressWindow;
class WaitWindow;

// Dialog units of `font`: a quarter of its average letter width across, an eighth of its
// height down.
QSize DialogUnitsToPixels(const QFont& font, int widthDlu, int heightDlu);

class QtDialogHost : public DialogHost {
  public:
    // `parent` is the main window (may be null); message boxes carry `applicationTitle`.
    explicit QtDialogHost(QWidget* parent, std::string applicationTitle = {});
    ~QtDialogHost() override;
    QtDialogHost(const QtDialogHost&) = delete;
    QtDialogHost& operator=(const QtDialogHost&) = delete;

    bool RunConfigurationDialog(ConfigurationDialog& dialog) override;
    bool RunOrganInfoDialog(OrganInfoDialog& dialog) override;

    bool ShowCaptureIdDialog(CaptureIdDialog& dialog) override;
    void UpdateCaptureIdDialog(const CaptureIdDialog& dialog) override;
    void CloseCaptureIdDialog() override;

    bool ShowProgressDialog(ProgressDialog& dialog) override;
    void UpdateProgressDialog(const ProgressDialog& dialog) override;
    void CloseProgressDialog() override;

    bool ShowWaitDialog(WaitDialog& dialog) override;
    void UpdateWaitDialog(const WaitDialog& dialog) override;
    void CloseWaitDialog() override;

    // --- what tests look at: the boxes' windows, null until first shown
    QWidget* captureIdWindow() const;
    QWidget* progressWindow() const;
    QWidget* waitWindow() const;

  private:
    QWidget* parent_;
    QString title_;
    // Children of the main window when there is one, which may delete them first.
    QPointer<CaptureIdWindow> capture_;
    QPointer<ProgressWindow> progress_;
    QPointer<WaitWindow> wait_;
};

}  // namespace harmovel::platform
