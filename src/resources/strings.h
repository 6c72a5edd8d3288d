#pragma once
// The program's texts and menus, written once and looked up by number.
#include <string>
#include <string_view>

#include "platform/host.h"

namespace harmovel::resources {

// String 57344: the application title, also the caption of every message box.
inline constexpr char kApplicationTitle[] = "Harmovel Organ Editor";
// The maker's web site; a configuration value (setting "WebAddress") with this default.
inline constexpr char kDefaultWebAddress[] = "https://harmovel.example/";

// Commands of menu 128.
namespace cmd {
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kExport = 32899;
inline constexpr int kExportReport = 32910;
inline constexpr int kLibrary = 32911;
inline constexpr int kExit = 57665;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kViewParamEdit = 32814;
inline constexpr int kViewLpEdit = 32815;
inline constexpr int kViewStopsMap = 32816;
inline constexpr int kViewSetup = 32817;
inline constexpr int kViewMidiMonitor = 32820;
inline constexpr int kConfiguration = 32790;
inline constexpr int kAudition = 32830;
inline constexpr int kLinkToOrgan = 32811;
inline constexpr int kStoreToOrgan = 32812;
inline constexpr int kFinishingStore1 = 32870;   // .. 32873
inline constexpr int kFinishingRecall1 = 32874;  // .. 32877
inline constexpr int kFactoryStore = 32878;
inline constexpr int kFactoryRecall = 32879;
inline constexpr int kUploadAll = 32900;
inline constexpr int kUploadSetup = 32901;
inline constexpr int kUploadMemory = 32902;
inline constexpr int kDownloadAll = 32903;
inline constexpr int kDownloadSetup = 32904;
inline constexpr int kDownloadMemory = 32905;
inline constexpr int kUpdateFirmware = 32906;
// File, Compare With: a file, a snapshot of the organ library, the organ as it is now.
inline constexpr int kCompareWith = 32907;
inline constexpr int kCompareWithSnapshot = 32912;
inline constexpr int kCompareWithOrgan = 32913;
inline constexpr int kEndComparison = 32908;
inline constexpr int kAbout = 57664;
inline constexpr int kOrganInfo = 32818;
inline constexpr int kWeb = 32819;
}  // namespace cmd

// The keys of the menu bar's commands, one row a key (a command may have several; the menu
// shows its first). The menu bar is built with them, so the menus name the keys that work.
struct Shortcut {
    int command;
    const char* keys;  // as platform::MenuItem::shortcuts writes them
};
inline constexpr Shortcut kShortcuts[] = {
    {cmd::kOpen, "Ctrl+O"},
    {cmd::kSave, "Ctrl+S"},
    {cmd::kSaveAs, "Ctrl+Shift+S"},
    {cmd::kExit, "Ctrl+Q"},
    {cmd::kUndo, "Ctrl+Z"},
    {cmd::kRedo, "Ctrl+Shift+Z"},
    {cmd::kRedo, "Ctrl+Y"},
    {cmd::kWeb, "F1"},
};
// The MIDI monitor's window: its title (also its item in the View menu), its columns and
// buttons, and what Save As offers.
namespace monitor {
inline constexpr char kTitle[] = "MIDI Monitor";
inline constexpr const char* kColumns[] = {"Time (ms)", "Direction", "Message", "Bytes"};
inline constexpr char kDirections[] = "Direction:";
inline constexpr char kTopics[] = "Kind:";
inline constexpr char kPause[] = "Pause";
inline constexpr char kClear[] = "Clear";
inline constexpr char kCopy[] = "Copy";
inline constexpr char kSaveAs[] = "Save As...";
inline constexpr char kSaveFilter[] = "Text (*.txt)|*.txt|All files (*.*)|*.*||";
inline constexpr char kDefaultName[] = "midi-monitor.txt";
// %1: the file, %2: the system's reason.
inline constexpr char kSaveFailed[] = "The monitor's rows could not be written to %1: %2";
// %1 rows shown, %2 messages kept.
inline constexpr char kCounts[] = "%1 shown of %2 kept";
inline constexpr char kPausedCounts[] = "paused: %1 shown of %2 kept";
}  // namespace monitor

// Menu 128, the menu bar. The "Organ Finishing" popup (position 3 of the Tools menu) is
// enabled only for the model with layout 23, after its link.
platform::Menu MainMenu(bool organFinishingEnabled = false);

// The Edit menu's two items name the step they take: "Undo Volume of Dulciana 8'"; alone
// when there is none.
inline constexpr char kUndoText[] = "Undo";
inline constexpr char kRedoText[] = "Redo";
std::string UndoItemText(std::string_view step);
std::string RedoItemText(std::string_view step);

// Settings, Audition: a check mark. The status line names the test note when one is chosen
// (a key of the on-screen keyboard pressed with Ctrl).
inline constexpr char kAuditionText[] = "Audition";
inline constexpr char kTestNoteCaption[] = "Audition Test Note";

// The text for an error code reported by the organ; only the low 8 bits count.
std::string ErrorText(int code);

}  // namespace harmovel::resources
