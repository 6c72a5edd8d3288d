#pragma once
// Every text the file commands show, written once: the editor and the command-line tool both
// use these. Format strings are printf formats ("%%" shows as one percent sign).
#include <string>

namespace harmovel::files {

// Refusals and failures (error icon).
inline constexpr char kFileNotFound[] = "File not found! ";
inline constexpr char kFileTooLarge[] = "File too large! ";
inline constexpr char kWrongConfigFormat[] = "Wrong file format! ";  // configuration files
inline constexpr char kWrongDumpFormat[] = "Wrong file format!";     // dump and firmware files
inline constexpr char kFileNotSaved[] = "File could not be saved!";
inline constexpr char kWrongVoiceFormat[] = "Wrong voice format! ";
inline constexpr char kWrongGroupFormat[] = "Wrong group file format! ";
// The reason a save gives for a configuration its file could not hold: the rule it breaks.
inline constexpr char kBrokenFileRuleFormat[] = "The organ's description breaks a rule of the file: %s";
// Why a file being sent could not be read further (the system gives its own reasons too).
inline constexpr char kFileEndedEarly[] = "it ended before its length";
inline constexpr char kFileChangedSize[] = "it changed size while it was sent";
// What a failed save adds to kFileNotSaved, after the system's reason.
inline constexpr char kOldFileKept[] = "The file on disk was left as it was.";

// Questions (warning icon, Yes continues).
inline constexpr char kAskUploadConfiguration[] = "Do you want to upload the new configuration to the organ? \n";
inline constexpr char kAskConfigurationLost[] = "The configuration of the organ will be lost. \nDo you want to proceed? ";
inline constexpr char kAskOtherOrganFormat[] =
    "You are attempting to upload the file for \"%s%s\" to the \"%s%s\" organ.  \nDo you want to proceed? ";
// Before a configuration upload, when the file does not know the curves or key ranges of some
// voices (%d of them); the two answers, the first the default.
inline constexpr char kAskOrganCurvesFormat[] =
    "The file does not know the compensation curves or key ranges of %d voices: the organ has its own. \n"
    "Keep the organ's curves, or send neutral curves and the whole compass to those voices? ";
inline constexpr char kKeepOrganCurves[] = "Keep the organ's curves";
// Before a configuration upload, when every difference between the organ and the file can be
// sent as it is (%zu of them); the two answers, the first the default.
inline constexpr char kAskSendDifferencesFormat[] =
    "The organ differs from the file in %zu values, which can be sent one by one. \n"
    "Send only the differences, or upload the whole configuration? ";
inline constexpr char kSendDifferencesFormat[] = "Send the %zu differences";
inline constexpr char kUploadWhole[] = "Upload all";
inline constexpr char kResetOrganCurves[] = "Send neutral curves";
inline constexpr char kAskVoiceLostFormat[] = "The voice  %s  will be lost. Are you sure? ";
inline constexpr char kAskGroupUpload[] =
    "You are attempting to upload a group of voices to the organ.  \nAll stored voices will be lost. Do you want "
    "to proceed? ";
inline constexpr char kAskVoiceNotFoundFormat[] = "%s was not found. \nDo you want to continue? ";
inline constexpr char kAskVoiceNotLoadedFormat[] = "%s was not loaded. \nDo you want to continue? ";
inline constexpr char kGroupLeftOutNotice[] = "Not all of the group was sent: ";  // + a line for each voice left out
inline constexpr char kAskDumpUploadFormat[] =
    "You are attempting to upload \"%s\" to the organ. \nThe current %s will be lost. Do you want to proceed? ";
inline constexpr char kAskFirmwareUpdate[] = "You are attempting to update the firmware of the organ. \nDo you want to proceed? ";
inline constexpr char kFirmwareSentNotice[] = "Firmware sent; the organ restarts. Switch LINK on when it is ready.";

// Information.
inline constexpr char kNotUploaded[] = "Not uploaded: the editor is offline with the file's configuration";

// File dialogs.
inline constexpr char kConfigFilter[] = "organ (*.kyl)|*.kyl||";
inline constexpr char kConfigDefaultExtension[] = "*.kyl";
// One filter per encoding of the table, in the order of kExportEncodings: the filter chosen is
// the encoding written.
inline constexpr char kExportFilter[] = "parameters, Latin-1 (*.txt)|*.txt|parameters, UTF-8 (*.txt)|*.txt||";
inline constexpr char kExportDefaultExtension[] = "*.txt";
inline constexpr char kVoiceFilter[] = "voice (*.key;*.ped)|*.key; *.ped||";
inline constexpr char kVoiceDefaultExtension[] = "*.key";
inline constexpr char kGroupFilter[] = "group (*.grp)|*.grp||";
inline constexpr char kGroupDefaultExtension[] = "*.grp";
inline constexpr char kDumpFilter[] = "ALL (*.all)|*.all|SETUP (*.set)|*.set|MEMORY (*.mem)|*.mem||";
inline constexpr char kFirmwareFilter[] =
    "Firmware Files (*.sys;*.ldr;*.drv;*.kbd;*.pan;*.bin;*.syx)|*.sys;*.ldr;*.drv;*.kbd;*.pan;*.bin;*.syx||";

// The refusal of a file that could not be read: kFileTooLarge or kFileNotFound.
const char* ReadFailureText(bool tooLarge);

// "File could not be saved!" with the reason and the assurance that nothing was lost.
std::string SaveFailureText(const std::string& reason);

}  // namespace harmovel::files
