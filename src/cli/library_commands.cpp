// library: the organ library's organs and snapshots, each subcommand one row of the table below.
#include <algorithm>
#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/configuration_source.h"
#include "cli/describe.h"
#include "cli/exit_codes.h"
#include "cli/library_use.h"
#include "cli/organ_job.h"
#include "cli/text_out.h"
#include "files/config_file.h"
#include "files/file_texts.h"
#include "model/format.h"
#include "model/time_text.h"

namespace harmovel::cli {

namespace {

using library::Library;

// What a library subcommand has to work with: the options, its operands after its name, and the
// library (opened on first use).
struct LibraryCall {
    // The references borrow from RunLibrary, which keeps both objects alive while the handler
    // runs. RunLibrary has also checked the number of operands, so handlers index them without
    // testing the size.
    const CommonOptions& options;
    std::vector<std::string> operands;
    CliLibrary& library;
};

// The library, or the refusal when there is none to read.
Library* Readable(LibraryCall& call) {
    // Folds two cases into nullptr: no library object, and one that cannot be read. List treats
    // that as an empty library, while Log and Export refuse.
    Library* lib = call.library.Get();
    return lib && lib->readable() ? lib : nullptr;
}

// Prints the refusal and returns its exit code, so a handler can end with it directly. With a
// library object the reason is the one that object gives; without one it is the fixed text about
// the path. Failed changes such as SetLabel end here too.
int NoLibrary(LibraryCall& call) {
    Library* lib = call.library.Get();
    const std::string why = lib ? lib->unwritableReason() : std::string(text::kNoLibraryPath);
    std::fprintf(stderr, "harmovel-cli: %s\n", UserText(FormatText(text::kLibraryNotWritable, why.c_str())).c_str());
    return kExitFileRefused;
}

// The library for a change; nullptr after saying why it cannot be changed.
Library* Writable(LibraryCall& call) {
    // The message is already printed when this returns nullptr, so callers just return
    // kExitFileRefused and add no second one.
    Library* lib = call.library.Get();
    if (lib && lib->writable()) return lib;
    NoLibrary(call);
    return nullptr;
}

// A time for scripts: ISO 8601 in UTC.
std::string JsonTime(int64_t seconds) { return UtcTimeText(seconds, "%Y-%m-%dT%H:%M:%SZ"); }

// A snapshot ID operand, or its refusal.
int SnapshotOperand(const std::string& operand, Library& lib, int64_t* id) {
    // Parsing comes first, then the lookup, so a malformed ID and an unknown one get different
    // messages. The output is written only on success, after which callers may rely on Info having
    // found the snapshot.
    const std::optional<int64_t> parsed = SnapshotIdOf(operand);
    if (!parsed) return RefuseFile(operand, FormatText(text::kNotASnapshotId, operand.c_str()));
    if (!lib.Info(*parsed))
        return RefuseFile(operand, FormatText(text::kNoSuchSnapshot, operand.c_str(), lib.path().c_str()));
    *id = *parsed;
    return kExitOk;
}

// An organ operand: its ID, or the name the technician gave it.
int OrganOperand(const std::string& operand, Library& lib, int64_t* id) {
    const std::vector<library::OrganSummary> organs = lib.Organs();
    // SnapshotIdOf serves as the number parser here, but it is also used for snapshot operands.
    // NamesSnapshot in the loop therefore keeps an operand written as a snapshot from being taken
    // for an organ's ID.
    const std::optional<int64_t> number = SnapshotIdOf(operand);
    // The first organ that matches either way wins: "7" fits the organ with ID 7 and also one
    // named "7", whichever Organs() lists first. Organs without a name are matched by ID alone, so
    // an empty operand does not pick one.
    for (const library::OrganSummary& o : organs)
        if ((number && !NamesSnapshot(operand) && o.id == *number) || (!o.name.empty() && o.name == operand)) {
            *id = o.id;
            return kExitOk;
        }
    return RefuseFile(operand, FormatText(text::kNotAnOrgan, operand.c_str()));
}

// Rows of text as columns, each as wide as its widest cell; the first column left-aligned only
// where `left` says so.
void PrintTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& left) {
    // The first row sets the number of columns, so there must be at least one row, no later row
    // may be longer, and `left` needs an entry for every column.
    std::vector<size_t> width(rows.front().size(), 0);
    // Bytes of the form 10xxxxxx continue a letter and are not counted, so a two-byte accented
    // letter has width 1 and the columns below it stay aligned.
    auto length = [](const std::string& s) {   // UTF-8: a letter a lead byte
        return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], length(row[c]));
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // Under the nine-letter heading "Snapshots", a right-aligned "12" gets seven spaces in
            // front. A left-aligned last column gets none behind, since nothing follows it.
            const std::string pad(width[c] - length(row[c]), ' ');
            line += (c ? "  " : "") + (left[c] ? row[c] + (c + 1 < row.size() ? pad : "") : pad + row[c]);
        }
        // An empty last cell, such as a snapshot without a label, would leave the padding and
        // separator before it at the end of the line. If the line is all blanks, npos + 1 wraps to
        // 0 and everything is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        Result("%s\n", line.c_str());
    }
}

int List(LibraryCall& call) {
    Library* lib = Readable(call);
    // Having no readable library counts as having no organs, not as a failure: scripts get an
    // empty array, people the no-organs text, and the exit code is kExitOk either way.
    const std::vector<library::OrganSummary> organs = lib ? lib->Organs() : std::vector<library::OrganSummary>{};
    if (call.options.json) {
        JsonDocument j;
        JsonDocument& list = j["organs"] = JsonDocument::array();
        for (const library::OrganSummary& o : organs) {
            JsonDocument organ;
            organ["id"] = o.id;
            organ["name"] = o.name;
            // The model is converted from Latin-1 to the UTF-8 that JSON needs; the name goes in
            // unchanged.
            organ["model"] = Latin1ToUtf8(o.model);
            organ["layoutIndex"] = o.layoutIndex;
            organ["layoutId"] = o.layoutId;
            organ["machineId"] = o.machineId;
            organ["snapshots"] = o.snapshots;
            organ["lastSeen"] = JsonTime(o.lastSeen);
            list.push_back(std::move(organ));
        }
        Result("%s\n", JsonText(j).c_str());
        return kExitOk;
    }
    if (organs.empty()) {
        Result(text::kNoOrgans, UserText(call.library.path()).c_str());
        return kExitOk;
    }
    std::vector<std::vector<std::string>> rows = {{"ID", "Name", "Model", "Machine ID", "Snapshots", "Last seen"}};
    for (const library::OrganSummary& o : organs)
        rows.push_back({std::to_string(o.id), UserText(o.name), TerminalText(o.model), std::to_string(o.machineId),
                        std::to_string(o.snapshots), library::TimeText(o.lastSeen)});
    // The numeric columns are right-aligned so their digits line up. The flags follow the
    // heading's order and must change with it.
    PrintTable(rows, {false, true, true, false, false, true});
    return kExitOk;
}

int Log(LibraryCall& call) {
    Library* lib = Readable(call);
    // Unlike List, this refuses without a library, because there is nothing in which to look up
    // the organ operand.
    if (!lib) return NoLibrary(call);
    int64_t organ = 0;
    if (int rc = OrganOperand(call.operands[0], *lib, &organ); rc != kExitOk) return rc;
    const std::vector<library::SnapshotInfo> log = lib->Log(organ);
    if (call.options.json) {
        JsonDocument j;
        // The numeric ID is given even when the user named the organ, so a script can pass it on
        // to another call.
        j["organ"] = organ;
        JsonDocument& list = j["snapshots"] = JsonDocument::array();
        for (const library::SnapshotInfo& s : log) {
            JsonDocument snapshot;
            snapshot["id"] = s.id;
            snapshot["time"] = JsonTime(s.taken);
            // Scripts get the source's key; the table below uses SourceText, the wording for
            // people.
            snapshot["source"] = std::string(library::SourceKey(s.source));
            snapshot["label"] = s.label;
            list.push_back(std::move(snapshot));
        }
        Result("%s\n", JsonText(j).c_str());
        return kExitOk;
    }
    std::vector<std::vector<std::string>> rows = {{"ID", "Time", "Source", "Label"}};
    for (const library::SnapshotInfo& s : log)
        rows.push_back({std::to_string(s.id), library::TimeText(s.taken), std::string(library::SourceText(s.source)),
                        UserText(s.label)});
    PrintTable(rows, {false, true, true, true});
    return kExitOk;
}

int Show(LibraryCall& call) {
    files::ConfigurationFile config;
    // A bare ID gets the snapshot prefix, so "12" opens snapshot 12 and not a file called 12. An
    // operand that already names a snapshot is left alone, so the prefix is not doubled.
    const std::string named = NamesSnapshot(call.operands[0]) ? call.operands[0] : text::kSnapshotPrefix + call.operands[0];
    if (int rc = OpenConfiguration(named, call.library, &config); rc != kExitOk) return rc;
    const OrganModel model = files::ModelOf(config);
    const SetupValues setup{config.setup};
    // The voice menu is passed empty because a stored configuration is described here without a
    // link to an organ.
    const std::string out = call.options.json ? DescribeJson(&model, {}, setup) : DescribeText(&model, {}, setup);
    // Written by length, not as a format string, so a percent sign in a voice name comes out
    // unchanged.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOk;
}

int Export(LibraryCall& call) {
    Library* lib = Readable(call);
    if (!lib) return NoLibrary(call);
    int64_t id = 0;
    if (int rc = SnapshotOperand(call.operands[0], *lib, &id); rc != kExitOk) return rc;
    const std::string& out = call.operands[1];
    // The file name and the right to write there are checked before the snapshot is loaded, so a
    // refused target costs no load and leaves no file behind.
    if (!files::IsConfigFileName(out)) return RefuseFile(out, files::kFileNotSaved, text::kConfigNameRule);
    if (int rc = CheckWritable(out, call.options); rc != kExitOk) return rc;
    const std::optional<files::ConfigurationFile> config = lib->SnapshotConfiguration(id);
    // A snapshot whose entry was found can still fail to load. The refusal then names the snapshot
    // operand, because the output file is not at fault.
    if (!config) return RefuseFile(call.operands[0], text::kSnapshotUnreadable);
    if (files::SaveResult r = files::SaveConfigurationFile(out, *config); !r)
        return RefuseFile(out, files::SaveFailureText(r.reason));
    // The cast matches the printf format: int64_t is long on some platforms and long long on
    // others.
    Result(text::kSnapshotExported, UserText(out).c_str(), static_cast<long long>(id));
    return kExitOk;
}

void PrintKept(const library::AddResult& r, Library& lib) {
    // When the state equals the last one kept, the IDs refer to that earlier snapshot, and the
    // text says so instead of announcing a new one.
    if (r.outcome == library::AddOutcome::kSameAsLast) {
        Result(text::kSnapshotSame, static_cast<long long>(r.snapshotId), static_cast<long long>(r.organId));
        return;
    }
    // AddResult is used here for its IDs; the time and source are looked up again. If the lookup
    // finds nothing they print as empty text, since the snapshot has been kept regardless. The
    // temporary strings last until the call ends, so their c_str() pointers are valid.
    const std::optional<library::SnapshotInfo> info = lib.Info(r.snapshotId);
    Result(text::kSnapshotKept, static_cast<long long>(r.snapshotId), static_cast<long long>(r.organId),
           info ? library::TimeText(info->taken).c_str() : "",
           info ? std::string(library::SourceText(info->source)).c_str() : "");
}

int Import(LibraryCall& call) {
    // The file is checked as Open checks it; a snapshot's name is no file to import.
    const std::string& path = call.operands[0];
    if (NamesSnapshot(path)) return RefuseFile(path, files::kWrongConfigFormat, text::kConfigNameRule);
    files::ConfigurationFile config;
    if (int rc = OpenConfiguration(path, call.library, &config); rc != kExitOk) return rc;
    // Write access is asked for after the file has passed its checks, so a bad file is reported as
    // such even when the library could not be changed either.
    Library* lib = Writable(call);
    if (!lib) return kExitFileRefused;
    const std::optional<library::AddResult> r =
        call.library.Keep(config, library::SnapshotSource::kImported, call.options.label);
    if (!r) return kExitFileRefused;
    PrintKept(*r, *lib);
    // The same state kept before without a label takes this one; a label given before stays.
    if (r->outcome == library::AddOutcome::kSameAsLast && !call.options.label.empty())
        if (const auto info = lib->Info(r->snapshotId); info && info->label.empty() &&
                                                       lib->SetLabel(r->snapshotId, call.options.label))
            Result(text::kSnapshotLabelled, static_cast<long long>(r->snapshotId), UserText(call.options.label).c_str());
    return kExitOk;
}

int Label(LibraryCall& call) {
    Library* lib = Writable(call);
    if (!lib) return kExitFileRefused;
    int64_t id = 0;
    if (int rc = SnapshotOperand(call.operands[0], *lib, &id); rc != kExitOk) return rc;
    // A change that fails is reported like a library that cannot be written, with the same exit
    // code, and the success line is skipped.
    if (!lib->SetLabel(id, call.operands[1])) return NoLibrary(call);
    Result(text::kSnapshotLabelled, static_cast<long long>(id), UserText(call.operands[1]).c_str());
    return kExitOk;
}

// OrganOperand matches the name stored here, so it can afterwards stand in for the ID in log and
// in a later renaming.
int Name(LibraryCall& call) {
    Library* lib = Writable(call);
    if (!lib) return kExitFileRefused;
    int64_t organ = 0;
    if (int rc = OrganOperand(call.operands[0], *lib, &organ); rc != kExitOk) return rc;
    if (!lib->SetName(organ, call.operands[1])) return NoLibrary(call);
    Result(text::kOrganNamed, static_cast<long long>(organ), UserText(call.operands[1]).c_str());
    return kExitOk;
}

int Snapshot(LibraryCall& call) {
    // The port is an option, so RunLibrary's operand count does not catch its absence; it has to
    // be tested before the job tries to link.
    if (call.options.port.empty()) {
        std::fputs(UsageErrorText("--port DEVICE is required").c_str(), stderr);
        return kExitUsage;
    }
    OrganJob job(call.options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    // The model and setup values are in memory once the link succeeds, so the device is released
    // before the library work starts.
    job.session().port().Close();
    CliLibrary& library = job.session().library();
    Library* lib = library.Get();
    if (!lib || !lib->writable()) {
        // This handler uses the session's library, not call.library. The temporary call hands that
        // one to NoLibrary, so the reason printed belongs to the library that was tried.
        LibraryCall own{call.options, call.operands, library};
        return NoLibrary(own);
    }
    const std::optional<library::AddResult> r = library.KeepOrgan(
        *job.link().organ(), job.session().setup().values, library::SnapshotSource::kManual, call.options.label);
    if (!r) return kExitFileRefused;
    PrintKept(*r, *lib);
    return kExitOk;
}

int Forget(LibraryCall& call) {
    Library* lib = Writable(call);
    if (!lib) return kExitFileRefused;
    int64_t id = 0;
    if (int rc = SnapshotOperand(call.operands[0], *lib, &id); rc != kExitOk) return rc;
    // Dereferenced without a test because SnapshotOperand has just found this ID. The copy is
    // taken before the deletion, since the warning needs the snapshot's time and source.
    const library::SnapshotInfo info = *lib->Info(id);
    // Without --yes this says what would be lost and returns kExitUsage; nothing has been deleted
    // at this point.
    if (!call.options.yes) {
        std::fprintf(stderr, "harmovel-cli: %s\n%s\n",
                     FormatText(text::kForgetLoses, static_cast<long long>(id), library::TimeText(info.taken).c_str(),
                                std::string(library::SourceText(info.source)).c_str())
                         .c_str(),
                     text::kForgetNeedsYes);
        return kExitUsage;
    }
    if (!lib->Forget(id)) return NoLibrary(call);
    Result(text::kSnapshotForgotten, static_cast<long long>(id));
    return kExitOk;
}

// One row drives the help text, the dispatch, the operand count and the option check, so a new
// subcommand needs a row and its handler but no other change here.
struct LibraryCommand {
    const char* name;
    const char* operands;   // as the usage line shows them
    size_t count;           // how many operands
    unsigned takes;         // the options besides --library it takes
    const char* summary;
    int (*run)(LibraryCall&);
};

// The operand text may show options that the count leaves out: "ID --yes" counts 1 and "--port
// DEVICE" counts 0, because options are parsed separately.
constexpr LibraryCommand kLibraryCommands[] = {
    {"list", "", 0, kTakesJson, "the organs: ID, name, model, machine ID, snapshots, last seen", List},
    {"log", "ORGAN", 1, kTakesJson, "an organ's snapshots (ORGAN: its ID or name): ID, time, source, label", Log},
    {"show", "ID", 1, kTakesJson, "prints a snapshot as show prints a file", Show},
    {"export", "ID OUT.kyl", 2, kTakesForce, "writes a snapshot as a configuration file", Export},
    {"import", "FILE.kyl", 1, kTakesLabel, "keeps a configuration file as a snapshot of its organ", Import},
    {"label", "ID TEXT", 2, 0, "labels a snapshot", Label},
    {"name", "ORGAN TEXT", 2, 0, "names an organ (\"St. Mary's, Bath\")", Name},
    {"snapshot", "--port DEVICE", 0, kTakesLabel, "links to the organ and keeps what it holds", Snapshot},
    {"forget", "ID --yes", 1, kTakesYes, "deletes a snapshot for good", Forget},
};

// The options given that a library subcommand does not take, named as the user gave them.
std::string RefusedOption(const LibraryCommand& c, const CommonOptions& o) {
    // --port has no takes bit. Its row is marked ~0u, which means refused whenever given, and the
    // condition beside it exempts the snapshot subcommand.
    const struct {
        bool given;
        unsigned flag;
        const char* name;
    } given[] = {{o.json, kTakesJson, "--json"},    {o.yes, kTakesYes, "--yes"},
                 {o.force, kTakesForce, "--force"}, {!o.label.empty(), kTakesLabel, "--label"},
                 {!o.port.empty() && std::string_view(c.name) != "snapshot", ~0u, "--port"}};
    // The first refused option in table order is the one named. For list, which takes --json,
    // giving --json and --yes returns "--yes"; an empty result means nothing was refused.
    for (const auto& g : given)
        if (g.given && (g.flag == ~0u || !(c.takes & g.flag))) return g.name;
    return {};
}

}  // namespace

std::string LibraryCommandsHelp() {
    std::string out;
    for (const LibraryCommand& c : kLibraryCommands) {
        std::string line = std::string("  library ") + c.name + (*c.operands ? " " : "") + c.operands;
        // Summaries start at column 34, or two spaces after a longer synopsis. "  library list"
        // has 14 characters and is padded to 34; the snapshot line has 32, so its two spaces end
        // exactly there.
        line.resize(std::max<size_t>(line.size() + 2, 34), ' ');
        out += line + c.summary + "\n";
    }
    return out;
}

int RunLibrary(const CommonOptions& options) {
    // at(0) throws when there are no operands, so the caller must have made sure that a subcommand
    // name is present.
    const std::string& name = options.operands.at(0);
    const LibraryCommand* command = nullptr;
    for (const LibraryCommand& c : kLibraryCommands)
        if (name == c.name) command = &c;
    if (!command) {
        std::fputs(UsageErrorText(FormatText(text::kUnknownLibraryCommand, name.c_str())).c_str(), stderr);
        return kExitUsage;
    }
    std::vector<std::string> operands(options.operands.begin() + 1, options.operands.end());
    // Extra operands are refused as well as missing ones. This test is what lets the handlers
    // index call.operands freely.
    if (operands.size() != command->count) {
        const std::string synopsis = *command->operands ? command->operands : "no operands";
        std::fputs(UsageErrorText(FormatText(text::kLibraryTakes, command->name, synopsis.c_str())).c_str(), stderr);
        return kExitUsage;
    }
    if (const std::string refused = RefusedOption(*command, options); !refused.empty()) {
        std::fputs(UsageErrorText("library " + name + " does not take " + refused).c_str(), stderr);
        return kExitUsage;
    }
    // The checks above finish before any library is set up, so a usage error does not touch it. It
    // is declared before the call because the call keeps a reference to it.
    CliLibrary library(options.library);
    LibraryCall call{options, std::move(operands), library};
    return command->run(call);
}

}  // namespace harmovel::cli
