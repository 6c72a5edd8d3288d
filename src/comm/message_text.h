#pragma once
// Any message on the line, either way, as one line of text in the organ's terms: what the MIDI
// monitor and `harmovel-cli monitor` show. The message is read with the catalogue's parsers
// and routed by ClassifySysEx, as the link reads it; the names come from the organ model where
// there is one ("Dulciana 8' (channel 3, ID 04 01): volume 70") and from the record's field
// names and the status line's formats. Whatever the bytes, the result is a text: a message no
// parser takes is shown as unknown, with its bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "comm/line_tap.h"
#include "comm/messages.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel {

// What a message is about, for the monitor's filters.
enum class MessageTopic : uint8_t {
    kVoice,      // a voice's parameters, key range and curves, the voice menu's choice
    kSetup,      // the global settings, section settings, notepad, IDs, finishings, store and erase
    kStops,      // stop switches
    kNotes,      // note on and off
    kTransfers,  // File Dump and its handshakes, transfer status
    kLink,       // identity, the organ's description, and what no parser takes
};
inline constexpr int kMessageTopics = 6;
// "voice", "setup", "stops", "notes", "transfers", "link".
std::string_view TopicName(MessageTopic topic);
// "to the organ", "from the organ".
std::string_view DirectionText(LineDirection direction);

struct MessageText {
    MessageTopic topic = MessageTopic::kLink;
    std::string text;  // Latin-1 as the organ's names are; no control characters
};

// `organ` names the voices and sections where it has them (may be null); m is the organ's
// manufacturer byte. A message reads the same either way: the editor and the organ send the
// voice, stop and setup messages alike.
MessageText DescribeMessage(ByteSpan message, uint8_t m, const OrganModel* organ);

// One setup setting as the status line shows it ("Ext.Out ALL  Volume: 26"), with the organ's
// section names on the tremulant and ranks rows.
std::string SetupLine(const SetupParameter& setting, int value, const OrganModel& organ);

// The bytes as upper-case hex pairs with a blank between them: "F0 7E 00 06 01 F7".
std::string HexText(ByteSpan bytes);

}  // namespace harmovel
