#pragma once
// Value tables and small formatters behind every text the editor derives from organ values.
// Lookups out of their table's range give an empty text (or 0) rather than reading past the
// table: organ reports are stored as received, so out-of-range bytes do reach these functions.
#include <fmt/printf.h>

#include <string>
#include <string_view>

#include "model/records.h"

namespace harmovel {

constexpr int kFirstNamedNote = 30;  // F#1
constexpr int kLastNamedNote = 108;  // C8
constexpr int kFirstFrequencyNote = 43;
constexpr int kLastFrequencyNote = 120;
constexpr int kZoneLabelWidth = 43;

// MIDI note 30..108 with C4 = 60, always three characters ("C4 ", "F#1").
std::string_view NoteName(int note);
// Equal-tempered frequency of note 43..120 in Hz, rounded; 0 outside.
int ColorFrequency(int note);

std::string_view PanLabel(int pan);               // 0..8
std::string_view FootageLabel(int harmonicBase);  // 0..3
// 0..7: three characters of the symbol font (codes 20 and BA..C6 hex).
std::string_view WindchestGlyphs(int windchest);
// The split-line text under the keyboard for n zones: 0..8, or 0..6 for layout 23.
std::string_view ZoneLabelRow(int n, bool layout23);

std::string_view ReverbName(int type);         // 0..7
std::string_view AntiphonalName(int setting);  // 0..9
std::string_view EqBandName(int band);         // 1..5
std::string_view OutputName(int output);       // 1..12, right-aligned in three characters
// Language from OrganInfo::language(); anything unknown is "Unknown".
std::string_view LanguageName(int code3);
// The organ code's five bytes as one text: "3.2.41.4.3".
std::string OrganCodeText(const OrganInfo& info);
std::string_view ViewName(int view);  // 1..4

// Four upper-case hex digits of voiceIdHigh * 256 + voiceIdLow.
std::string VoiceIdText(int idHigh, int idLow);
// Item of a section's voice list: "%2.2d - %s".
std::string VoiceMenuItemText(int stopNumber, std::string_view name);
// Caption of a Stops MAP tab that has a voice: "   %2.2d %10s".
std::string StopTabText(int stopNumber, std::string_view name);

// An organ's name as the window shows it, with the line's name after it where the line is not a
// real organ's: "Minster 466 - Demo organ (simulated)". Either may be empty.
std::string OrganOnLineText(std::string_view organ, std::string_view lineName);
// A voice parameter in the units the status line shows it: the values centred on 64 as signed
// numbers, the others as they are.
int ShownVoiceValue(VoiceField field, int raw);
// The same as a short text, the status line's value without its caption: "+4" (volume),
// "F#1" (a key range end, the colour frequency's note), "SoloLeft" (pan), "2' 2/3" (harmonic
// base); a value outside its table is shown as its number.
std::string VoiceValueText(VoiceField field, int raw);
// A compensation column as the curves' read-out shows it, from the graph's value (the stored byte
// less 64): a tenth of a decibel a step for the level ("+0.2 dB"), half a cent for the pitch
// ("+  1.0 c").
std::string LevelCompText(double graphValue);
std::string PitchCompText(double graphValue);
// What is shown for a value the editor does not know (UnknownValuesOf): the organ has its own.
inline constexpr char kNotKnownText[] = "not known";

// A printf format ("%s: %2d", "%2.2d", "%+2.1f dB") into a std::string, with printf's output,
// through fmt::sprintf: the arguments are checked by type at run time, not by a compiler's
// format attribute, and a std::string may stand for a %s argument.
template <typename... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    return fmt::sprintf(format, args...);
}

// The organ's texts are Latin-1. A control character is one of C0, DEL or C1: the bytes that
// can start a terminal's command.
bool IsLatin1Control(unsigned char c);
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace harmovel
