/*
 * Turns one message's bytes into a topic and one line of text. DescribeMessage looks at the first
 * byte and the kind ClassifySysEx gives, then hands the bytes to the text function for that group,
 * which runs the matching parser and formats its fields. When a parser refuses the bytes, the path
 * ends in an "unknown" line with the bytes in hex, so a damaged message still shows. The organ
 * model is only read and may be null there, which costs the names but not the line. Nothing is
 * kept between calls.
 */
#include "comm/message_text.h"

#include <array>

#include "comm/midi_input.h"
#include "model/format.h"
#include "model/setup_params.h"
#include "model/voice_fields.h"

namespace harmovel {

namespace {

using T = MessageTopic;

// Taken by value so that the many temporaries passed here are moved into the result and not
// copied.
MessageText Line(T topic, std::string text) { return {topic, std::move(text)}; }

// The organ's names as the line shows them: control characters would act on a terminal.
std::string Clean(std::string_view latin1) {
    // Works on a copy and swaps byte for byte, so the length stays the same.
    std::string out(latin1);
    // The cast matters where char is signed: a Latin-1 letter such as E9 hex would otherwise
    // arrive as a negative number.
    for (char& c : out)
        if (IsLatin1Control(static_cast<unsigned char>(c))) c = '?';
    return out;
}

// The name is cleaned before the quotes go round it. A quote mark inside the name stays as it is,
// so the text is for reading, not for splitting up again.
std::string Quoted(std::string_view latin1) { return "\"" + Clean(latin1) + "\""; }

// A note by its name where it has one ("C4"), by its number otherwise.
std::string Note(int note) {
    // Trailing blanks are cut so that a padded note name does not leave a gap in the middle of the
    // line.
    std::string_view name = NoteName(note);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // A name that is empty, or was nothing but blanks, gives the number, so the line never has a
    // hole where the note belongs.
    return name.empty() ? std::to_string(note) : std::string(name);
}

// The search key is the channel with both ID bytes; free entries are passed over, as what they
// still hold names no voice. The pointer leads into the model and is good only while the model's
// sections stay unchanged.
const VoiceEntry* FindVoice(const OrganModel* organ, int channel, int idHigh, int idLow) {
    if (!organ) return nullptr;
    // Should two voices share an address, the first in section order is taken.
    for (const Section& s : organ->sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree() && v.channel == channel && v.voiceIdHigh == idHigh && v.voiceIdLow == idLow) return &v;
    return nullptr;
}

std::string Address(int channel, int idHigh, int idLow) {
    // The channel is shown as it is on the wire, counted from 0, unlike stop indexes, which get 1
    // added for display. ID bytes 4 and 1 read "ID 04 01".
    return FormatText("channel %d, ID %02X %02X", channel, idHigh, idLow);
}

// "Dulciana 8' (channel 3, ID 04 01)", or "voice (channel 3, ID 04 01)" for a voice the model
// does not hold.
std::string VoiceLabel(const OrganModel* organ, int channel, int idHigh, int idLow) {
    // A missing model and a voice not found both come back as null, so one test covers the two
    // cases.
    const VoiceEntry* v = FindVoice(organ, channel, idHigh, idLow);
    const std::string name = v ? Clean(FieldText(v->name)) : std::string("voice");
    return name + " (" + Address(channel, idHigh, idLow) + ")";
}

// The voice's name alone where the model has it.
std::string VoiceName(const OrganModel* organ, int channel, int idHigh, int idLow) {
    const VoiceEntry* v = FindVoice(organ, channel, idHigh, idLow);
    // The fallback searches again inside VoiceLabel, finds nothing again, and so gives "voice"
    // with the address, which keeps unknown voices apart from each other.
    return v ? Clean(FieldText(v->name)) : VoiceLabel(organ, channel, idHigh, idLow);
}

// A setting as the status line shows it, with the value as sent after it where the status
// line does not end with that number ("Reverberation Type:  Hall (5)").
std::string SettingText(const SetupParameter& setting, int value, const OrganModel* organ) {
    // SetupLine takes the model by reference, so an empty one stands in when there is none.
    static const OrganModel kNoOrgan{};
    std::string line = SetupLine(setting, value, organ ? *organ : kNoOrgan);
    // The leading blank is part of the comparison: for value 26 a line ending in "126" does not
    // match " 26", so "(26)" is still added.
    const std::string number = " " + std::to_string(value);
    // The length is tested first, since the subtraction would wrap round for a line shorter than
    // the number.
    if (line.size() < number.size() || line.compare(line.size() - number.size(), number.size(), number) != 0)
        line += " (" + number.substr(1) + ")";
    // Cleaned as a whole and last, because section names from the organ may have gone into the
    // line.
    return Clean(line);
}

MessageText VoiceMessageText(ByteSpan msg, const OrganModel* organ) {
    auto r = ParseVoiceMessage(msg);
    // Also reached by a message whose address looked like a voice's but which is too short for its
    // code.
    if (!r) return Line(T::kLink, "unknown voice message: " + HexText(msg));
    const std::string label = VoiceLabel(organ, r->channel, r->voiceIdHigh, r->voiceIdLow);
    switch (r->code) {
        case kCodeKeyRange: return Line(T::kVoice, label + ": key range " + Note(r->low) + ".." + Note(r->up));
        case kCodeLevelComp:
        case kCodePitchComp: {
            // Curve lines use the name alone where there is one, as they lead with the curve and
            // not with the voice.
            const std::string curve = r->code == kCodeLevelComp ? "Level curve of " : "Pitch curve of ";
            const std::string name = VoiceName(organ, r->channel, r->voiceIdHigh, r->voiceIdLow);
            // A count of 0 passes the parser. Without this line the range would run backwards,
            // from the first note to the one below it.
            if (r->values.empty()) return Line(T::kVoice, curve + name + ": no columns");
            // The columns are consecutive notes starting at r->first: first note 36 with 5 values
            // ends at 36 + 5 - 1 = 40.
            const int last = r->first + static_cast<int>(r->values.size()) - 1;
            return Line(T::kVoice, curve + name + ": " + Note(r->first) + ".." + Note(last));
        }
        default: break;
    }
    // Codes that carry one value get the field's name from the same table the builders' side uses;
    // a code that is not in it falls through to the raw line below, code in hex and value in
    // decimal.
    if (auto field = VoiceFieldOfCode(r->code))
        return Line(T::kVoice, label + ": " + std::string(VoiceFieldName(*field)) + " " + std::to_string(r->value));
    return Line(T::kVoice, label + FormatText(": code %02X value %d", r->code, r->value));
}

MessageText SectionMessageText(ByteSpan msg, const OrganModel* organ) {
    auto r = ParseSectionMessage(msg);
    if (!r) return Line(T::kLink, "unknown section message: " + HexText(msg));
    // Without a model there is neither a section index nor a layout to name the setting by, so the
    // raw line is used.
    if (organ) {
        // The message carries a section number, while the settings go by the section's index. The
        // map's 255 is passed on as -1. If no parameter fits the code, index and layout, the raw
        // line below is used.
        const int index = organ->sectionMap.lookup(r->sectionNumber);
        if (auto p = SectionReportParameter(r->code, index == 255 ? -1 : index, organ->info.layoutIndex))
            return Line(T::kSetup, SettingText(*p, r->value, organ));
    }
    return Line(T::kSetup, FormatText("section %d: setting %02X value %d", r->sectionNumber, r->code, r->value));
}

MessageText StopText(ByteSpan msg, const OrganModel* organ) {
    auto r = ParseStopSwitch(msg);
    if (!r) return Line(T::kLink, "unknown stop message: " + HexText(msg));
    const char* state = r->on ? "drawn" : "retired";
    const VoiceEntry* v = FindVoice(organ, r->channel, r->voiceIdHigh, r->voiceIdLow);
    // A voice in the model is shown by its stop number alone; only without one does the line need
    // the address.
    if (v) return Line(T::kStops, FormatText("stop %d %s", v->stopNumber, state));
    return Line(T::kStops, "stop of " + Address(r->channel, r->voiceIdHigh, r->voiceIdLow) + " " + state);
}

// The editor's requests, F0 M 2F 00 r ...
MessageText RequestText(ByteSpan msg) {
    // DescribeMessage lets five bytes through, and there msg[4] is the last byte of the message,
    // not a request code. The shortest whole request has six: F0 M 2F 00 r F7.
    const uint8_t r = msg.size() > 5 ? msg[4] : 0xFF;
    const bool framed = msg.size() >= 6 && msg.back() == kSysExEnd;
    if (framed) {
        switch (r) {
            case kRequestDescribe: return Line(T::kLink, "request: describe the organ");
            case kRequestVoices: return Line(T::kLink, "request: the voices");
            case kRequestStore: return Line(T::kSetup, "request: store");
            case kRequestPrepareDump: return Line(T::kTransfers, "request: prepare a File Dump");
            case kRequestCaptureId:
                // The request carries an index from 0, so index 4 reads "stop 5". Seven bytes are
                // needed, or msg[5] would be the closing F7.
                if (msg.size() >= 7) return Line(T::kVoice, FormatText("request: capture the ID of stop %d", msg[5] + 1));
                break;
            case kRequestErase:
                if (msg.size() >= 7) return Line(T::kSetup, FormatText("request: erase %d", msg[5]));
                break;
            // A well-framed request with a code not listed is still shown as a request. The two
            // cases that break for being too short end as unknown, with their bytes.
            default: return Line(T::kLink, FormatText("request %02X", r));
        }
    }
    return Line(T::kLink, "unknown request: " + HexText(msg));
}

// The organ's reports, F0 M 2F 01 code ... (the notepad goes to the organ the same way).
MessageText ReportText(MessageKind kind, ByteSpan msg) {
    // Each case that parses returns at once; each break means the parser refused the bytes and
    // leads to the hex line at the end.
    switch (kind) {
        case MessageKind::kOrganCode:
            if (auto r = ParseOrganCode(msg)) {
                // OrganCodeText takes a whole OrganInfo, so the bytes are put into an otherwise
                // zeroed one. Its code array must have room for as many bytes as the report holds.
                OrganInfo info{};
                for (size_t i = 0; i < r->code.size(); ++i) info.code[i] = r->code[i];
                return Line(T::kLink, "organ code " + OrganCodeText(info));
            }
            break;
        case MessageKind::kModelText:
        case MessageKind::kVersionText:
        case MessageKind::kReleaseText:
        case MessageKind::kNotepadText:
            if (auto r = ParseTextReport(msg)) {
                const char* what = kind == MessageKind::kModelText     ? "model "
                                   : kind == MessageKind::kVersionText ? "version "
                                   : kind == MessageKind::kReleaseText ? "release text "
                                                                       : "notepad ";
                // The notepad is filed with the settings, as it is something the user edits; the
                // other three texts describe the organ.
                return Line(kind == MessageKind::kNotepadText ? T::kSetup : T::kLink, what + Quoted(r->text));
            }
            break;
        case MessageKind::kSectionReport:
            if (auto r = ParseSectionReport(msg))
                return Line(T::kLink, FormatText("section %d: %s, %d voices", r->number, Quoted(r->name), r->voiceCount));
            break;
        case MessageKind::kVoiceReport:
            if (auto r = ParseVoiceReport(msg))
                return Line(T::kLink, FormatText("voice of stop %d: %s (%s), type %d", r->stopNumber, Quoted(r->name),
                                                 Address(r->channel, r->voiceIdHigh, r->voiceIdLow), r->voiceType));
            break;
        case MessageKind::kVoiceMenu:
            if (auto r = ParseVoiceMenu(msg))
                return Line(T::kLink, FormatText("voice menu %d: %s", r->position, Quoted(r->title)));
            break;
        case MessageKind::kVoiceMenuItem:
            if (auto r = ParseVoiceMenuItem(msg))
                return Line(T::kLink, FormatText("voice menu %d item %d: %s", r->submenu, r->item, Quoted(r->text)));
            break;
        case MessageKind::kDescriptionComplete: return Line(T::kLink, "description complete");
        // The tab index counts from 0 and is shown from 1. Result 0 means captured; any other
        // value is shown as an ID already used.
        case MessageKind::kCaptureResult:
            if (auto r = ParseCaptureResult(msg))
                return Line(T::kVoice, FormatText("capture ID of tab %d: %s", r->tabIndex + 1,
                                                  r->result == 0 ? "captured" : "already used"));
            break;
        case MessageKind::kStoreResult:
            if (auto r = ParseStoreResult(msg)) return Line(T::kSetup, r->success() ? "stored" : "store failed");
            break;
        case MessageKind::kEraseResult:
            if (auto r = ParseEraseResult(msg)) return Line(T::kSetup, r->success() ? "erased" : "erase failed");
            break;
        case MessageKind::kDumpReady: return Line(T::kTransfers, "ready for a File Dump");
        case MessageKind::kTransferStatus:
            if (auto r = ParseTransferStatus(msg)) {
                // The status decides what the value means: nothing for 0, a percentage for 1, an
                // error number for any other status.
                if (r->status == 0) return Line(T::kTransfers, "transfer complete");
                if (r->status == 1) return Line(T::kTransfers, FormatText("transfer at %d %%", r->value));
                return Line(T::kTransfers, FormatText("transfer error %d", r->value));
            }
            break;
        default: break;
    }
    return Line(T::kLink, "unknown report: " + HexText(msg));
}

MessageText GlobalText(MessageKind kind, ByteSpan msg, const OrganModel* organ) {
    // Settings the status line knows are tried first. A refusal is not final, since split and ID
    // messages go on to the switch; an output volume for output 13 matches nothing there and ends
    // as an unknown setting.
    if (auto s = ParseSettingMessage(kind, msg)) return Line(T::kSetup, SettingText(s->setting, s->value, organ));
    switch (kind) {
        case MessageKind::kSplitLine:
            if (auto r = ParseSplitLine(msg)) return Line(T::kSetup, FormatText("split line %d", r->n));
            break;
        case MessageKind::kSplitMode:
            // The message holds the stop's index, so 1 is added to show its number.
            if (auto r = ParseSplitMode(msg))
                return Line(T::kSetup, FormatText("split mode of stop %d: %d", r->stopIndex + 1, r->mode));
            break;
        case MessageKind::kSplitSettings:
            if (auto r = ParseSplitSettings(msg)) return Line(T::kSetup, FormatText("split settings %d %d", r->a, r->b));
            break;
        case MessageKind::kSplitChannelMode:
            if (auto r = ParseSplitChannelMode(msg)) return Line(T::kSetup, FormatText("split channel mode %d", r->mode));
            break;
        case MessageKind::kIds:
            if (auto r = ParseIds(msg))
                return Line(T::kSetup, FormatText("IDs: layout %d, machine %d", r->layoutId, r->machineId));
            break;
        default: break;
    }
    return Line(T::kSetup, "unknown setting: " + HexText(msg));
}

// Global commands the organ only receives, F0 M 2F command ...
std::optional<MessageText> SentGlobalText(ByteSpan msg) {
    // Five bytes, F0 M 2F command F7, are enough for the factory commands; commands with values
    // test for their own length below.
    if (msg.size() < 5 || msg[2] != kGlobalAddress || msg.back() != kSysExEnd) return std::nullopt;
    // Gives -1 instead of reading the closing F7 or past it. The length tests below already keep
    // the indexes inside, as 8 bytes cover positions 4 to 6 with F7 at 7.
    const auto at = [&](size_t i) { return i + 1 < msg.size() ? int{msg[i]} : -1; };
    switch (msg[3]) {
        case kGlobalManualSorting:
            if (msg.size() >= 8) return Line(T::kSetup, FormatText("manual sorting %d %d %d", at(4), at(5), at(6)));
            break;
        case kGlobalChangeVoice:
            // The stop goes out as a number here, not as an index, so nothing is added.
            if (msg.size() >= 8)
                return Line(T::kVoice, FormatText("change the voice of stop %d: menu %d item %d", at(4), at(5), at(6)));
            break;
        case kGlobalFinishingStore:
            if (msg.size() >= 6) return Line(T::kSetup, FormatText("store finishing %d", at(4)));
            break;
        case kGlobalFinishingRecall:
            if (msg.size() >= 6) return Line(T::kSetup, FormatText("recall finishing %d", at(4)));
            break;
        case kGlobalFactoryStore: return Line(T::kSetup, "store the factory settings");
        case kGlobalFactoryRecall: return Line(T::kSetup, "recall the factory settings");
        default: break;
    }
    // Leaves the message to DescribeMessage, which tries its remaining cases.
    return std::nullopt;
}

MessageText UniversalText(MessageKind kind, ByteSpan msg) {
    // Called on two paths: with a kind the organ sends, and at the end of DescribeMessage with
    // kIgnored. The second skips this switch and is told by its bytes below it.
    switch (kind) {
        case MessageKind::kIdentityReply:
            if (auto r = ParseIdentityReply(msg))
                return Line(T::kLink, FormatText("identity reply: model %02X %02X", r->modelHigh, r->modelLow));
            break;
        case MessageKind::kDumpHeader:
            if (auto r = ParseDumpHeader(msg))
                return Line(T::kTransfers, FormatText("File Dump header: type %s, %u bytes, name %s", Quoted(r->type),
                                                      r->length, Quoted(r->name)));
            break;
        // A packet with a bad checksum is still parsed and shown, marked as damaged.
        case MessageKind::kDumpPacket:
            if (auto r = ParseDumpPacket(msg))
                return Line(T::kTransfers, FormatText("File Dump packet %d (%zu bytes)%s", r->packet, r->data.size(),
                                                      r->checksumOk ? "" : ", damaged"));
            break;
        case MessageKind::kDumpEof:
            if (auto r = ParseDumpEof(msg)) return Line(T::kTransfers, FormatText("File Dump end of file, packet %d", r->packet));
            break;
        case MessageKind::kWait:
        case MessageKind::kCancel:
        case MessageKind::kNak:
        case MessageKind::kAck:
            if (auto r = ParseHandshake(msg)) {
                // Indexed by r->code(), so the order of the names has to follow its numbers.
                static constexpr const char* kNames[] = {"WAIT", "CANCEL", "NAK", "ACK"};
                return Line(T::kTransfers, FormatText("%s %d", kNames[r->code()], r->packet));
            }
            break;
        default: break;
    }
    // What only the editor sends: the identity request and the File Dump request.
    if (msg.size() == 6 && msg[3] == kUniversalIdentity && msg[4] == kIdentityRequestCode && msg[5] == kSysExEnd)
        return Line(T::kLink, "identity request");
    // Eleven bytes are six of head, four of type and the F7, which is a request with an empty
    // name.
    if (msg.size() >= 11 && msg[3] == kUniversalFileDump && msg[4] == kDumpRequestCode && msg.back() == kSysExEnd) {
        const std::string type(msg.begin() + 6, msg.begin() + 10);
        const std::string name(msg.begin() + 10, msg.end() - 1);
        // A byte of 80 hex or more in the type or name means the buffer holds more than one
        // message, so it is shown as unknown, not as a strange name.
        bool text = true;
        for (uint8_t b : msg.subspan(6, msg.size() - 7)) text = text && b < 0x80;
        if (text) return Line(T::kTransfers, "File Dump request: type " + Quoted(type) + ", name " + Quoted(name));
    }
    return Line(T::kLink, "unknown message: " + HexText(msg));
}

MessageText ChannelText(ByteSpan msg) {
    // Reading msg[0] relies on DescribeMessage, which has ruled out an empty message and sends
    // only first bytes from 80 to EF hex here.
    const int kind = msg[0] & 0xF0;
    // Just three-byte note messages with both data bytes below 80 hex are named; other channel
    // messages, such as program changes, show their bytes.
    if (msg.size() == 3 && (kind == 0x80 || kind == 0x90) && msg[1] < 0x80 && msg[2] < 0x80)
        return Line(T::kNotes, FormatText("note %s %s channel %d velocity %d", kind == 0x90 ? "on" : "off",
                                          Note(msg[1]), msg[0] & 0x0F, msg[2]));
    return Line(T::kLink, "unknown message: " + HexText(msg));
}

}  // namespace

std::string_view TopicName(MessageTopic topic) {
    // The order follows the MessageTopic enum. The array's size comes from kMessageTopics, so a
    // topic added there without a name here would give an empty one.
    static constexpr std::array<std::string_view, kMessageTopics> kNames = {"voice",     "setup", "stops",
                                                                           "notes",     "transfers", "link"};
    const auto i = static_cast<size_t>(topic);
    // A value outside the enum, possible through a cast, reads as "link" and does not index past
    // the array.
    return i < kNames.size() ? kNames[i] : std::string_view("link");
}

std::string_view DirectionText(LineDirection direction) {
    return direction == LineDirection::kToOrgan ? "to the organ" : "from the organ";
}

std::string HexText(ByteSpan bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Two digits and a blank for each byte, one more than needed as the first pair has no blank
    // before it: "F0 F7" takes 5 of 6.
    out.reserve(bytes.size() * 3);
    for (uint8_t b : bytes) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

std::string SetupLine(const SetupParameter& setting, int value, const OrganModel& organ) {
    // SetupStatusText gets four row names. An organ with fewer sections leaves the rest empty, and
    // sections past the fourth are not used.
    std::array<std::string, 4> rows;
    for (size_t k = 0; k < rows.size() && k < organ.sections.size(); ++k)
        rows[k] = FieldText(organ.sections[k].entry.name);
    auto text = SetupStatusText(setting, value, rows);
    // A setting without a status text still gives a line: its parameter name and the plain number.
    if (!text) return FormatText("%s: %d", SetupParameterName(setting).c_str(), value);
    std::string line = text->caption;
    // The two blanks are added only with a value, so a caption standing alone has none at its end.
    if (!text->value.empty()) line += "  " + text->value;
    return line;
}

MessageText DescribeMessage(ByteSpan msg, uint8_t m, const OrganModel* organ) {
    // Must come first, as the lines below read msg[0].
    if (msg.empty()) return Line(T::kLink, "empty message");
    // First bytes from 80 to EF hex are channel messages and have no F7; from F0 on only a SysEx
    // is read further.
    if (msg[0] >= 0x80 && msg[0] < kSysExStart) return ChannelText(msg);
    // At least three bytes, so that msg[1] and msg[2] can be read further down.
    if (msg[0] != kSysExStart || msg.size() < 3) return Line(T::kLink, "unknown message: " + HexText(msg));
    const MessageKind kind = ClassifySysEx(msg, m);
    if (IsGlobalSetupKind(kind)) return GlobalText(kind, msg, organ);
    switch (kind) {
        // The only kind that leaves the switch without returning, so below it kind is kIgnored. A
        // new kind without a case of its own lands in ReportText.
        case MessageKind::kIgnored: break;
        case MessageKind::kStopOff:
        case MessageKind::kStopOn: return StopText(msg, organ);
        case MessageKind::kVoiceMessage: return VoiceMessageText(msg, organ);
        case MessageKind::kSectionMessage: return SectionMessageText(msg, organ);
        case MessageKind::kIdentityReply:
        case MessageKind::kDumpHeader:
        case MessageKind::kDumpPacket:
        case MessageKind::kDumpEof:
        case MessageKind::kWait:
        case MessageKind::kCancel:
        case MessageKind::kNak:
        case MessageKind::kAck: return UniversalText(kind, msg);
        default: return ReportText(kind, msg);
    }
    // Nothing the organ sends: what is left is the editor's requests and commands.
    if (msg[1] == m && msg.size() > 4 && msg[2] == kGlobalAddress && msg[3] == kRequestCommand) return RequestText(msg);
    // A command SentGlobalText does not know gives nothing and falls through to the lines below.
    if (msg[1] == m)
        if (auto sent = SentGlobalText(msg)) return *sent;
    if (msg[1] == kUniversalNonRealTime) return UniversalText(kind, msg);
    return Line(T::kLink, "unknown message: " + HexText(msg));
}

}  // namespace harmovel
