/*
 * Turns a control's tag and the values gathered by the window into the words for the status line
 * and the note read-out, and a graph tool into its cursor. BuildStatusText picks a helper by the
 * range the tag falls in, and the helper picks the wording; setup controls take theirs from the
 * model. A nullopt passes straight back and leaves the line alone, whereas a StatusText with an
 * empty value is still a text to show. Nothing is kept between calls, so they may come in any
 * order.
 */
#include "console/status_text.h"

#include <string_view>

#include "console/parameter_tags.h"
#include "model/format.h"
#include "model/records.h"
#include "model/setup_params.h"
#include "resources/picture_table.h"

namespace harmovel {

namespace {

constexpr const char* kVoiceParameters = "VOICE Parameters";
constexpr const char* kKeybScaling = "VOICE Keyb.Scaling";
constexpr const char* kRouter = "VOICE Ext.Outs Router";

// Control values are floats; the texts show them truncated.
int Int(float v) { return static_cast<int>(v); }

// Table texts as NUL-terminated strings for the printf formats.
std::string Str(std::string_view s) { return std::string(s); }

std::string Note(int note) { return Str(NoteName(note)); }

// A curve's caption, with where the curve came from when it was not drawn or read here.
std::string Captioned(const char* caption, const std::string& origin) {
    // An empty origin leaves the caption bare; otherwise it reads like "VOICE Level Compensation,
    // from the library, 2026-11-03".
    return origin.empty() ? std::string(caption) : std::string(caption) + ", " + origin;
}

std::optional<StatusText> Text(std::string caption, std::string value) {
    return StatusText{std::move(caption), std::move(value)};
}

std::optional<StatusText> VoiceParameter(std::string value) {
    return Text(kVoiceParameters, std::move(value));
}

// Tags inside the range that have no case here, such as 26 or 30, reach the default and leave the
// line as it is.
std::optional<StatusText> HeaderStatus(int tag, const StatusInput& in) {
    const int v = Int(in.value);
    switch (tag) {
        case 21:
            return Text("View:", Str(ViewName(v)));
        case 22:
            return Text(in.voiceName, FormatText("Stop: %2d", in.stopNumber));
        case 23:
            return Text(in.voiceName, "");
        case 24:
            return Text(in.voiceName, "Section: " + in.sectionLabel);
        case 25:
            return Text(in.voiceName, v != 0 ? "Active:  On" : "Active: Off");
        // A curve the editor does not know: the caption names it, the line has room for the rest.
        case 28:
            // Tested before the value is used, as graphValue says nothing about a curve that is
            // not known. The column still names a note: column 5 is kFirstCompNote + 5.
            if (!in.curveKnown)
                return Text("VOICE Level Compensation",
                            FormatText("Note: %s %s", Note(kFirstCompNote + in.graphColumn).c_str(), kNotKnownText));
            return Text(
                Captioned("VOICE Level Compensation", in.curveOrigin),
                FormatText("Note: %s Level: %s", Note(kFirstCompNote + in.graphColumn).c_str(),
                           LevelCompText(in.graphValue).c_str()));
        case 29:
            if (!in.curveKnown)
                return Text("VOICE Pitch Compensation",
                            FormatText("Note: %s %s", Note(kFirstCompNote + in.graphColumn).c_str(), kNotKnownText));
            return Text(
                Captioned("VOICE Pitch Compensation", in.curveOrigin),
                FormatText("Note: %s Pitch: %s", Note(kFirstCompNote + in.graphColumn).c_str(),
                           PitchCompText(in.graphValue).c_str()));
        case 32:
            if (v == 0) return Text("Link To Organ", "Active: Off");
            // The switch can be on before the organ has described itself; until hasOrganInfo is
            // set the line asks for patience.
            return Text("Link To Organ", in.hasOrganInfo ? "Active:  On" : "Please,Wait...");
        case 33:
            return Text("Store To Organ", "");
        default:
            return std::nullopt;
    }
}

// Values that pass through ShownVoiceValue appear as that function gives them for the field, not
// as the control's raw number; Attack, Release Detune, Ranks and Frequence Skew print the
// truncated value directly.
std::optional<StatusText> VoiceStatus(int tag, const StatusInput& in) {
    const int v = Int(in.value);
    switch (tag) {
        case 37:
            return VoiceParameter(FormatText("Volume: %2d", ShownVoiceValue(kVolume, v)));
        case 38:
        case 39:
            // Both ends are shown whichever one moved, so they come from the two key range fields
            // and not from `value`.
            return VoiceParameter(FormatText("Key Range Low:%s  Up:%s",
                                             Note(Int(in.keyRangeLow)).c_str(),
                                             Note(Int(in.keyRangeUp)).c_str()));
        case 40:
            return VoiceParameter(FormatText("Attack: %2d", v));
        case 41:
            return VoiceParameter(FormatText("Release Detune: %2d", v));
        case 42:
            return VoiceParameter(FormatText("Color Gain: %2d", ShownVoiceValue(kColorGain, v)));
        case 43:
            return VoiceParameter(
                FormatText("Color Freq: %s(%4d Hz)", Note(v).c_str(), ColorFrequency(v)));
        // One number serves twice here: as a note for its name and as the argument for the
        // frequency in Hz.
        case 44:
            return VoiceParameter("Panning: " + Str(PanLabel(v)));
        case 45:
            return VoiceParameter(FormatText("Noise: %2d", ShownVoiceValue(kNoise, v)));
        case 46:
            return VoiceParameter(FormatText("Detune: %2d", ShownVoiceValue(kDetune, v)));
        case 47:
            return VoiceParameter("Harmonic Base: " + Str(FootageLabel(v)));
        case 48:
            return VoiceParameter(FormatText("Ranks: %2d", v));
        case 49:
            return VoiceParameter(FormatText("Frequence Skew: %2d", v));
        case 50:
            return Text(kKeybScaling, FormatText("High: %2d", ShownVoiceValue(kHighRescale, v)));
        case 51:
            return Text(kKeybScaling, FormatText("Low: %2d", ShownVoiceValue(kLowRescale, v)));
        default:
            return std::nullopt;
    }
}

// The windchest mode decides what the width and center controls mean. Mode 4 uses the width alone,
// as a position; mode 5 uses the two as separate C and C# values; mode 6 uses neither; any other
// mode shows them as Width and Center.
std::optional<StatusText> RouterStatus(int tag, const StatusInput& in) {
    const int mode = Int(in.windchest);
    const int width = Int(in.routerWidth);
    const int center = Int(in.routerCenter);
    switch (tag) {
        case 54:
            return Text(kRouter, "Windchest: " + Str(WindchestGlyphs(mode)));
        case 55:
            if (mode == 6) return std::nullopt;
            if (mode == 4) return Text(kRouter, FormatText("Position: %2d", width));
            // In mode 5 both controls give the same line: width 10 and center 22 read "C: 10
            // C#: 22" from tag 55 and from tag 56.
            if (mode == 5) return Text(kRouter, FormatText("C: %2d    C#: %2d", width, center));
            return Text(kRouter, FormatText("Width: %2d", width));
        case 56:
            if (mode == 4 || mode == 6) return std::nullopt;
            if (mode == 5) return Text(kRouter, FormatText("C: %2d    C#: %2d", width, center));
            return Text(kRouter, FormatText("Center: %2d", center));
        default:
            return std::nullopt;
    }
}

// The setup controls say what the model says of the setting each one shows.
std::optional<StatusText> SetupStatus(int tag, const StatusInput& in) {
    // Two lookups can come back empty, a tag with no setup parameter and a parameter with no text
    // for this value, and either leaves the line as it is.
    auto param = FindSetupParam(tag);
    if (!param) return std::nullopt;
    auto line = SetupStatusText(param->send, Int(in.value), in.rowLabels);
    if (!line) return std::nullopt;
    return Text(std::move(line->caption), std::move(line->value));
}

// The button's caption is cut at the tab's width, so the line names the stop in full: its
// number and its voice's whole name (at most 22 characters, within the line's 24), or for a
// button without a voice its caption without the leading blanks.
std::optional<StatusText> StopStatus(const StatusInput& in) {
    std::string stop;
    if (!in.stopVoiceName.empty()) {
        // The number gets at least two digits: stop 7 starts the text with "07 ".
        stop = FormatText("%2.2d %s", in.stopButtonNumber, in.stopVoiceName.c_str());
    } else {
        const size_t first = in.stopButtonText.find_first_not_of(' ');
        // A caption made only of blanks gives an empty text, because substr must not be called
        // with npos as its start: it would throw.
        stop = first == std::string::npos ? std::string() : in.stopButtonText.substr(first);
    }
    // The section name is cut at 16 characters and padded on the left up to 16, so with the 8 of
    // "Section:" the caption has a constant length of 24.
    return Text(FormatText("Section:%16.16s", in.stopSectionName.c_str()), stop);
}

}  // namespace

// The ranges do not overlap, so the order of the tests is free. Tags in the gaps between them,
// such as 34 or 187, end at the final nullopt.
std::optional<StatusText> BuildStatusText(int tag, const StatusInput& in) {
    if (tag >= 21 && tag <= 33) return HeaderStatus(tag, in);
    if (tag >= 37 && tag <= 51) return VoiceStatus(tag, in);
    if (tag >= 54 && tag <= 56) return RouterStatus(tag, in);
    if (tag >= 59 && tag <= 186) return SetupStatus(tag, in);
    if (tag >= 203 && tag <= 302) return StopStatus(in);
    return std::nullopt;
}

StatusText ComparedValueText(const std::string& value, const std::string& now, const std::string& other,
                             const std::string& otherName) {
    // Only the first colon counts: "Harmonic Base: 8" gives "Harmonic Base". A text without a
    // colon serves whole as the caption.
    const size_t colon = value.find(':');
    const std::string caption = colon == std::string::npos ? value : value.substr(0, colon);
    return {FormatText("%s: %s now,", caption.c_str(), now.c_str()),
            FormatText("%s in %s", other.c_str(), otherName.c_str())};
}

std::optional<std::string> BuildHoverText(int tag, const HoverInput& in) {
    // Keyboards and graphs share one origin, so index 0 is kFirstCompNote for both; the name is
    // worked out before the tag is looked at.
    const std::string note = Note(kFirstCompNote + in.noteIndex);
    switch (tag) {
        case 4:
        case 5:
            return FormatText("%s                     ", note.c_str());
        case 28:
            return FormatText("%s      %s", note.c_str(), LevelCompText(in.pointerValue).c_str());
        case 29:
            return FormatText("%s       %s", note.c_str(), PitchCompText(in.pointerValue).c_str());
        default:
            return std::nullopt;
    }
}

int GraphToolCursor(int tool) {
    using C = resources::Cursor;
    static constexpr int kArrow = 0;
    // Indexed by tool number, so the order of the entries is the order of the tools: tool 2 gets
    // the pencil, tool 7 the shift cursor, and tools 0, 6 and 12 the plain arrow.
    static constexpr int kCursors[15] = {
        kArrow,                 Number(C::kColumnArrow), Number(C::kPencil), Number(C::kCrossHair),
        Number(C::kCrossHair),  Number(C::kCrossHair),   kArrow,             Number(C::kShift),
        Number(C::kScale),      Number(C::kMirror),      Number(C::kNegate), Number(C::kEraser),
        kArrow,                 Number(C::kCopy),        Number(C::kPaste),
    };
    // A tool outside the table, such as -1 or 15, gets the arrow too. A new tool needs an entry
    // above and a higher limit here.
    if (tool < 0 || tool >= 15) return 0;
    return kCursors[tool];
}

}  // namespace harmovel
