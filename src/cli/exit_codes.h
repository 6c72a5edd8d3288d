#pragma once
// The command-line tool's exit codes: scripts rely on them, so they are fixed and documented in
// the tool's help from this one table.
#include <span>

namespace harmovel::cli {

inline constexpr int kExitOk = 0;               // done
inline constexpr int kExitUsage = 1;            // bad arguments; an existing file without --force
inline constexpr int kExitDiffer = 1;           // diff: the two configurations differ
inline constexpr int kExitDevice = 2;           // no answer from the organ, or the device failed
inline constexpr int kExitUnsupported = 3;      // the organ's model is not supported
inline constexpr int kExitFileRefused = 4;      // a file was refused (unreadable, wrong kind, damaged), or a
                                                // snapshot or the library a library command needs
inline constexpr int kExitTransferFailed = 5;   // a transfer failed or was cancelled
inline constexpr int kExitRestoredDiffers = 6;  // the restored or pushed organ differs from the file

struct ExitCodeMeaning {
    int code;
    const char* meaning;
};

inline constexpr ExitCodeMeaning kExitCodeMeanings[] = {
    {kExitOk, "done"},
    {kExitUsage, "bad arguments, or a file to be written exists (without --force); for diff: A and B differ"},
    {kExitDevice, "no answer from the organ, or the device failed or was disconnected"},
    {kExitUnsupported, "the organ's model is not supported"},
    {kExitFileRefused, "a file was refused, or a snapshot or the library was not there to use"},
    {kExitTransferFailed, "a transfer failed or was cancelled"},
    {kExitRestoredDiffers, "the restored or pushed organ differs from the file"},
};

}  // namespace harmovel::cli
