#pragma once
// The voicing report's own texts, written once: headings, captions and what the report says
// where a value is missing. printf formats.
namespace harmovel::report::text {

inline constexpr char kTitle[] = "Voicing report";
inline constexpr char kTitleFormat[] = "Voicing report: %s %s";   // model, version

// The organ's facts, one row each.
inline constexpr char kModel[] = "Model";
inline constexpr char kVersion[] = "Version";
inline constexpr char kRelease[] = "Release";
inline constexpr char kNotepad[] = "Notepad";
inline constexpr char kMachineId[] = "Machine ID";
inline constexpr char kLayout[] = "Layout";
inline constexpr char kDate[] = "Date";
inline constexpr char kDataFrom[] = "Data from";
inline constexpr char kComparedWith[] = "Compared with";
inline constexpr char kNoId[] = "none";

// The file dialog's filter and default extension for a report.
inline constexpr char kReportFilter[] = "voicing report (*.html)|*.html||";
inline constexpr char kReportDefaultExtension[] = "*.html";

// Where the data came from.
inline constexpr char kFromFileFormat[] = "configuration file %s";
inline constexpr char kFromOrganFormat[] = "the organ linked on %s";
inline constexpr char kFromEditor[] = "the configuration in the editor, not linked";  // none of those

// The sections and their stops.
inline constexpr char kSectionFormat[] = "Section %d: %s";
inline constexpr char kStop[] = "Stop";
inline constexpr char kName[] = "Name";
inline constexpr char kId[] = "ID";
inline constexpr char kType[] = "Type";
inline constexpr char kParameters[] = "Parameters";
inline constexpr char kKeyRange[] = "Key range";
inline constexpr char kKeyRangeFormat[] = "%s\u2013%s";          // low, up
inline constexpr char kColorFreqFormat[] = "%s (%d Hz)";         // note name, frequency
inline constexpr char kNoKeyRange[] = "\u2013";                 // a voice type without one
inline constexpr char kNoVoices[] = "No voices.";

// The curves of a voice.
inline constexpr char kVoiceHeadingFormat[] = "%02d %s";          // stop number, name
inline constexpr char kLevelCurve[] = "Level compensation (dB)";
inline constexpr char kPitchCurve[] = "Pitch compensation (cent)";
inline constexpr char kCurveNotKnown[] = "not known: the organ keeps its own";

// Beside a second configuration, B: a value that differs is marked, with B's after it.
inline constexpr char kOtherValueFormat[] = "(B: %s)";
inline constexpr char kNotInB[] = "not in B";
inline constexpr char kOnlyInB[] = "Voices only in B";
inline constexpr char kCurveDiffers[] = "differs from B";
inline constexpr char kKeyFront[] = "this configuration";
inline constexpr char kKeyBehind[] = "B, drawn behind";
inline constexpr char kNoValue[] = "\u2013";  // a side without the value

// The setup.
inline constexpr char kSetup[] = "Setup";
inline constexpr char kSetting[] = "Setting";
inline constexpr char kValue[] = "Value";
inline constexpr char kSettingName[] = "Name";
inline constexpr char kNoSetup[] = "This model has no setup values.";

}  // namespace harmovel::report::text
