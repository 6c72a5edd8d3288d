#pragma once
// What can go wrong on the organ's side of the line, switched on one by one.
namespace harmovel::sim {

struct SimFaults {
    bool silent = false;            // never answers anything
    bool ignoreIdentity = false;    // answers everything but the identity request
    bool garbage = false;           // sprinkles junk bytes (data bytes, stray F7, real-time bytes) between messages
    long cutAfterBytes = -1;        // the line goes dead after this many transmitted bytes (-1: never)
    bool babble = false;            // after its identity reply, data bytes without end that form no message
    bool storeFails = false;        // the store result reports failure (byte 5 = 0)
    int eraseError = 0;             // the erase result carries this byte (0 = success)
    int captureAlreadyUsedBy = -1;  // capture answers "already used by tab" with this tab index - 1
    bool captureWaitsForPush = false;   // a capture is answered only when a remote register is pushed
    bool ignoreMaintenance = false;     // no answer to store, erase and capture requests

    // File Dump, both directions. Packets are counted from 0 in the order of the file, whatever
    // their (wrapping) numbers.
    bool badChecksum = false;       // every File Dump packet the organ sends has a wrong checksum
    int corruptPacket = -1;         // the organ sends this packet with a wrong checksum ...
    int corruptTimes = 1;           // ... this many times before it sends it right
    int wrongNumberPacket = -1;     // the organ sends this packet with a wrong packet number
    bool nak = false;               // answers every packet from the editor with NAK
    int nakPacket = -1;             // answers this packet from the editor with NAK ...
    int nakTimes = 1;               // ... this many times before it takes it
    int cancelWithError = -1;       // answers with CANCEL and this error code ...
    int cancelAtPacket = -1;        // ... at this packet (-1: at the File Dump header)
    int waitAtPacket = -1;          // answers this packet with WAIT (or sends WAIT before it) ...
    int waitMs = 0;                 // ... and goes on after this many milliseconds of its clock
    int silentAfterPackets = -1;    // stops answering in the middle: after this many packets
    int endAfterPackets = -1;       // sends End of File after this many packets, short of the length
    int statusError = -1;           // after End of File reports a transfer error with this code
    int statusStepMs = 0;           // milliseconds between the status reports after End of File

    // A description that stops: the organ-code report goes out, nothing after it.
    bool stallAfterOrganCode = false;
    // The same thing said again and again, unasked, every `repeatMs` of the organ's clock from
    // its first tick on, whatever the editor does (while the line takes it).
    int repeatStatusError = -1;     // a transfer-error report with this code
    bool repeatIdentity = false;    // its identity reply
    bool repeatVoiceMenu = false;   // a voice submenu of 20 items after the last (up to position 127)
    int repeatMs = 50;
    // File Dump schedules of an organ that never lets a transfer end by itself.
    bool pastLength = false;        // a dump goes on with packets past its announced length, without end
    int repeatPacket = -1;          // sends this dump packet again after each answer, for ever
    int waitEveryMs = 0;            // > 0: after the header (download) or the first packet (upload), WAIT
                                    // every this many milliseconds instead of going on
    int statusRepeatMs = 0;         // > 0: after End of File "uploading 50 %" every this many ms, never done
    bool completeEarly = false;     // reports an upload complete right after acknowledging its header
    long stopReadingAfter = -1;     // after this many bytes from the editor stops reading the line, and
                                    // goes on acknowledging the packets of an upload it no longer reads
};

}  // namespace harmovel::sim
