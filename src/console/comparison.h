#pragma once
// A comparison of the window's configuration (A: the organ or the file it shows) with another
// (B: a configuration file, a snapshot of the organ library, or the organ as it is now), while
// it is on. It keeps B and the differences, and shows them: the
// Stops MAP marks each stop whose voice differs. It changes nothing until the user takes a value,
// which is then an edit like any other. The differences are taken again whenever A changes.
#include <optional>
#include <string>
#include <vector>

#include "comm/edit_session.h"
#include "comm/organ_link.h"
#include "files/config_file.h"
#include "model/config_diff.h"
#include "platform/host.h"

namespace harmovel {

class CMainPage;
class CParamEditPage;
class CStopsMapPage;
class FileWindow;
class COrganReader;

class CComparison : public EditObserver {
  public:
    // Shown when the comparison cannot start: there is nothing in the window to compare.
    static constexpr char kNothingToCompare[] =
        "There is no configuration to compare with: link to the organ or open a file first. ";
    // What the organ read as it is now is called where the comparison names it.
    static constexpr char kOrganNowLabel[] = "the organ now";
    static constexpr char kShowsTheOrganNow[] =
        "The window is linked: it shows the organ as it is now. \n"
        "Compare it with a file or a library snapshot, or switch LINK off to compare a file with the organ. ";
    static constexpr char kOrganNotReadFormat[] = "The organ could not be read: %s. \nNothing was compared. ";
    // The caption of the file dialog of Compare With, A File....
    static constexpr char kFileDialogTitle[] = "Compare With a File";
    // The status line once a comparison starts: how much differs.
    static constexpr char kStartedCaption[] = "Compare With";
    static constexpr char kNothingDiffers[] = "nothing differs";
    static constexpr char kOneStopDiffers[] = "1 stop differs";
    static constexpr char kStopsDifferFormat[] = "%zu stops differ";
    static constexpr char kStopsAndMoreDifferFormat[] = "%zu stops, %zu more";

    // `reader` reads the organ on the line while the window shows a file.
    CComparison(platform::Host& host, const COrganLink& link, CEditSession& session, const FileWindow& window,
                CStopsMapPage& stops, CParamEditPage& paramEdit, CMainPage& main, COrganReader& reader);

    // File, Compare With, A File...: asks for the file and compares (see Start).
    void CompareWithFile();
    // File, Compare With, The Organ Now: while the window shows a file, reads the whole organ
    // on the configured port (the window's configuration stays) and compares with what it
    // read. A read that fails or is cancelled is told and changes nothing; while linked the
    // window shows the organ now already, which is told. False when it did not start.
    bool CompareWithOrgan();
    // Reads `path` as Open does (a refused file is told and nothing changes) and compares the
    // window's configuration with it. False when it did not start.
    bool Start(const std::string& path);
    // Compares with a configuration from elsewhere (a snapshot of the organ library), which
    // `label` names as the user knows it. False when there is nothing in the window to compare.
    bool StartWith(files::ConfigurationFile other, std::string label);
    // View, End Comparison: the marks go, B is dropped.
    void End();
    bool active() const { return other_.has_value(); }

    // The window's configuration changed (a value, a report, another organ): the differences
    // again, and the marks. Nothing while no comparison is on.
    void Refresh();
    // Any edit, whoever made it (a control, an undo, a value taken): the differences again.
    void EditApplied(const Edit&, EditOrigin) override { Refresh(); }

    // Whether the voice of this stop differs; the differences of that voice an edit can carry,
    // taken as one edit of the session (undoable as any other). False when there are none.
    bool StopDiffers(int stop) const;
    // The parameter field of the selected voice as the other configuration has it, where it
    // differs; nothing where it does not (or no comparison is on).
    std::optional<int> OtherValue(VoiceField field) const;
    bool TakeStopDifferences(int stop);
    // The other configuration's value of this field of the selected voice, as one edit (a key
    // range end takes the other's whole key range). False when it does not differ.
    bool TakeOtherValue(VoiceField field);

    const ConfigDiff& diff() const { return diff_; }
    // What B is, as the user knows it: the file's name without its folder and extension, the
    // snapshot's organ and time, or kOrganNowLabel.
    const std::string& label() const { return label_; }
    const files::ConfigurationFile* other() const { return other_ ? &*other_ : nullptr; }

  private:
    void Mark();
    // L/P EDIT: the other configuration's curve of the selected voice over its own, where it
    // differs and the other knows it.
    void OverlayCurves();
    // The index in diff_.voices of the voice the window shows at this stop; -1 for none.
    int VoiceAt(int stop) const;
    ConfigurationSide Current() const;

    platform::Host& host_;
    const COrganLink& link_;
    CEditSession& session_;
    const FileWindow& window_;
    CStopsMapPage& stops_;
    CParamEditPage& paramEdit_;
    CMainPage& main_;
    COrganReader& reader_;
    std::optional<files::ConfigurationFile> other_;
    std::string label_;
    ConfigDiff diff_;
    SetupValueMap setup_;  // the window's setup values the differences were taken with
};

}  // namespace harmovel
