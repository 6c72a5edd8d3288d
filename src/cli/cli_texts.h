#pragma once
// The command-line tool's own texts, written once. Where the editor has a text for the same
// event (a refused file, the organ's error), the tool shows the editor's text and says more
// around it. printf formats.
namespace harmovel::cli::text {

// What a command that overwrites something in the organ would do; shown, and nothing done,
// when --yes is missing. The first %s is the command, then the file.
inline constexpr char kNeedsYes[] = "Nothing was sent: add --yes to go ahead.";
inline constexpr char kRestoreLoses[] =
    "%s overwrites the organ's configuration (every voice's parameters and stop, the setup, the notepad and the "
    "IDs) with %s.";
// A restore onto another organ: refused, unless asked for. %s is OtherOrganReason.
// The reason, then what --other-organ does: "restores" or "pushes".
inline constexpr char kOtherOrganRefused[] = "%s; nothing was sent (--other-organ %s it anyway)";
inline constexpr char kOtherOrganRestores[] = "restores";
inline constexpr char kOtherOrganPushes[] = "pushes";
inline constexpr char kUploadLoses[] = "%s overwrites the organ's %s area with %s: the current %s will be lost.";
inline constexpr char kFirmwareLoses[] = "%s replaces the organ's firmware with %s.";
inline constexpr char kImportLoses[] = "%s replaces the voice of stop %d with %s: that voice will be lost.";
inline constexpr char kGroupLoses[] =
    "%s erases the organ's voice areas the group names and loads its voices from %s: all stored voices will "
    "be lost.";

// Refusals around the editor's texts.
inline constexpr char kConfigNameRule[] = "a configuration file's name ends in .kyl";
inline constexpr char kDumpNameRule[] = "the area follows the extension: .all (ALL), .set (SETUP) or .mem (MEMORY)";
inline constexpr char kSysExRule[] = "a .syx firmware file holds whole SysEx messages and nothing else";
inline constexpr char kVoiceNameRule[] = "a voice file's name ends in .key (manual) or .ped (pedal)";
inline constexpr char kNoFolder[] = "the folder %s does not exist";
inline constexpr char kIsFolder[] = "%s is a folder";
inline constexpr char kTargetExists[] = "%s exists; nothing was written: add --force to replace it.";
inline constexpr char kNoOrganModel[] =
    "the organ described no sections, so there is no organ model to save; nothing was written.";
inline constexpr char kSectionsNotReported[] =
    "the organ announced %zu sections and reported %zu: the %zu it never reported are not saved";
inline constexpr char kNoVoiceStop[] = "stop %d is no voice stop of this organ (layout %d).";
inline constexpr char kVoiceFilesMissing[] = "%s: the group's voice file %s cannot be read; nothing was sent.";
inline constexpr char kTransferLimit[] = "the organ takes files of at most %zu bytes";
inline constexpr char kSameFile[] = "the table would overwrite the configuration file it is made from";
inline constexpr char kExportOperands[] = "export takes FILE.kyl OUT.txt, or --port DEVICE OUT.txt";
inline constexpr char kReportOperands[] = "report takes FILE.kyl -o OUT.html, or --port DEVICE -o OUT.html";
inline constexpr char kReportOverwritesInput[] = "the report would overwrite the configuration file it is made from";
inline constexpr char kNoOrganToReport[] =
    "the organ described no sections, so there is no organ model to report; nothing was written.";

// After the editor's refusal of an organ model it does not support.
inline constexpr char kUnsupportedModelCode[] = " (the organ's model code is %04X)";

// Notes on standard error while a command runs.
inline constexpr char kReplacingVoice[] = "stop %d: \"%s\" is replaced";
inline constexpr char kOtherOrgan[] = "the file is for \"%s %s\" (layout %d), the organ is \"%s %s\" (layout %d)";
inline constexpr char kLinkingAgain[] = "Linking again...";
inline constexpr char kFailedWithoutReason[] = "the transfer failed";
inline constexpr char kInterrupted[] = "interrupted.";
inline constexpr char kOrganError[] = "the organ reported: %s";
// A restore that ended before it was complete: how far it got.
inline constexpr char kRestoreCutShort[] = "%zu of %zu voices sent: the organ now holds a mix of both";
inline constexpr char kRestoreNothingSent[] = "no voice was sent: the organ holds what it held";
inline constexpr char kRestoreNotChecked[] = "all %zu voices were sent, but the organ was not checked";

// The line monitor and the sending of raw messages.
inline constexpr char kListening[] = "listening to %s; Ctrl-C ends";
inline constexpr char kListeningFor[] = "listening to %s for %g s";
inline constexpr char kSendLoses[] = "send writes %s to the organ as they stand; they may change what it holds.";
inline constexpr char kSent[] = "%s sent to %s; listening for %g s";
inline constexpr char kBadHex[] = "bad hex \"%s\": give bytes as pairs of hexadecimal digits (F0 7D 2F 68 05 F7)";
inline constexpr char kNoMessages[] = "send takes the messages to send, in hex";
inline constexpr char kUnframed[] =
    "message %zu is not framed: it starts with F0 and ends with the first F7, with data bytes (00 to 7F) between";
inline constexpr char kBadChannelMessage[] =
    "message %zu (%02X) is no channel message: 80 to EF, then %d data bytes (00 to 7F)";
inline constexpr char kStrayByte[] =
    "byte %zu (%02X) starts no message: a message starts with F0 or a channel status byte (80 to EF)";
// The organ library. The reason snapshots are not kept (the library's own reason).
inline constexpr char kSnapshotsNotKept[] = "snapshots are not being kept: %s";
inline constexpr char kNoLibraryPath[] = "no folder for the library (HARMOVEL_LIBRARY, XDG_DATA_HOME and HOME are unset)";
inline constexpr char kSetOrganIds[] =
    "the organ reports machine ID 0, so the library tells it apart by its model and notepad only: set its "
    "layout and machine IDs in Organ Info";
// A snapshot named on the command line: "@12", and why it cannot be used.
inline constexpr char kSnapshotPrefix[] = "@";
inline constexpr char kNoSuchSnapshot[] = "there is no snapshot %s in the library %s";
inline constexpr char kNoSuchOrgan[] = "there is no organ %s in the library %s";
inline constexpr char kSnapshotUnreadable[] = "the snapshot's bytes are not a configuration";
inline constexpr char kNotASnapshotId[] = "\"%s\" is no snapshot ID (a number, or @ and a number)";
inline constexpr char kNotAnOrgan[] = "\"%s\" is no organ of the library (its ID or its name)";
inline constexpr char kLibraryNotWritable[] = "the library cannot be changed: %s";
inline constexpr char kForgetLoses[] = "library forget deletes snapshot %lld (%s, %s) for good.";
inline constexpr char kForgetNeedsYes[] = "Nothing was deleted: add --yes to go ahead.";
inline constexpr char kUnknownLibraryCommand[] = "unknown library command \"%s\"";
inline constexpr char kLibraryTakes[] = "library %s takes %s";

// Results on standard output.
// Counts are CountText: "1 section", "12 voices".
inline constexpr char kSaved[] = "%s: %s %s, %s, %s, %s\n";
inline constexpr char kExported[] = "%s: %s\n";
inline constexpr char kReported[] = "%s: the voicing report of %s %s, %s, %s\n";  // model, version, counts
inline constexpr char kDownloaded[] = "%s: %zu bytes of the organ's %s area\n";
inline constexpr char kUploaded[] = "%s: %zu bytes sent; the organ took them\n";
inline constexpr char kFirmwareSent[] = "%s: %zu bytes sent; the organ restarts with the new firmware\n";
inline constexpr char kRawFirmwareSent[] = "%s: %zu bytes sent as they are\n";
inline constexpr char kVoiceLoaded[] = "%s: loaded into stop %d\n";
inline constexpr char kGroupLoaded[] = "%s: %s loaded\n";
inline constexpr char kGroupLeftOut[] = "%s: %s\n";  // a voice of the group the organ cannot take
inline constexpr char kRestored[] =
    "%s: the organ holds it (%zu voices and %zu setup values checked; the organ does not report the "
    "compensation curves and key ranges)\n";
inline constexpr char kRestoreDiffers[] = "%s: the organ differs from the file in %s:\n";
inline constexpr char kNotRestored[] = "not restored:\n";
inline constexpr char kLeftToOrgan[] =
    "%s kept the organ's own compensation curves or key range: the file does not know them "
    "(--reset-curves sends neutral ones)\n";

// The library's results: the snapshot and organ IDs, the time and source.
inline constexpr char kSnapshotKept[] = "snapshot %lld of organ %lld: %s, %s\n";
inline constexpr char kSnapshotSame[] = "snapshot %lld of organ %lld holds the same; no snapshot was added\n";
inline constexpr char kSnapshotExported[] = "%s: snapshot %lld\n";
inline constexpr char kSnapshotLabelled[] = "snapshot %lld: \"%s\"\n";
inline constexpr char kOrganNamed[] = "organ %lld: \"%s\"\n";
inline constexpr char kSnapshotForgotten[] = "snapshot %lld forgotten\n";
inline constexpr char kNoOrgans[] = "The library %s holds no organ yet.\n";
// A voice's values taken from the library on a link (describe's curves column).
inline constexpr char kFromLibrary[] = "from the library, %s";
// diff: the two sides, then each difference as "what: X in A, Y in B", then the count.
inline constexpr char kDiffSides[] = "A  %s\nB  %s\n";
inline constexpr char kDiffOrganSide[] = "the organ on %s";
inline constexpr char kDiffVoice[] = "stop %d \"%s\"";
inline constexpr char kDiffInBoth[] = "  %s: %s in A, %s in B\n";
inline constexpr char kDiffOnlyIn[] = "%s: only in %s\n";
inline constexpr char kDiffMoved[] = "stop";
inline constexpr char kDiffLevelCurve[] = "level curve %s";
inline constexpr char kDiffPitchCurve[] = "pitch curve %s";
inline constexpr char kDiffSetup[] = "setup";
inline constexpr char kDiffOrgan[] = "organ";
inline constexpr char kDiffSame[] = "A and B hold the same configuration\n";
inline constexpr char kDiffCount[] = "A and B differ in %s\n";
// push: what it will change, then what it cannot, then the outcome as restore tells it.
inline constexpr char kPushChanges[] =
    "%s changes the organ in %s to what %s holds (%s).";
inline constexpr char kPushNothingToSend[] = "%s: the organ holds it already; nothing was sent\n";
inline constexpr char kPushCannotSend[] = "no message sets these (restore does):\n";
inline constexpr char kPushSending[] = "Sending %s...";
inline constexpr char kPushed[] =
    "%s: the organ holds it (%s sent; %zu voices and %zu setup values checked; the organ does not "
    "report the compensation curves and key ranges)\n";
inline constexpr char kNoOrganToCompare[] = "the organ described no sections: there is no configuration to compare";
inline constexpr char kDiffOperands[] = "diff takes A B (each FILE.kyl or @ID), or --port DEVICE B";

}  // namespace harmovel::cli::text
