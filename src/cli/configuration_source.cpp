/*
 * Turns an operand into a configuration, either parsed from a library snapshot or opened as a
 * file, with both ways ending in the same kind of refusal; the caller's configuration is assigned
 * only on success.
 */
#include "cli/configuration_source.h"

#include <charconv>

#include "cli/cli_texts.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "files/file_texts.h"

namespace harmovel::cli {

bool NamesSnapshot(const std::string& operand) { return operand.rfind(text::kSnapshotPrefix, 0) == 0; }

std::optional<int64_t> SnapshotIdOf(const std::string& text) {
    std::string_view digits = text;
    // The prefix is optional here, but OpenConfiguration calls this only for operands that have
    // it, so a bare "12" is opened as a file there.
    if (NamesSnapshot(text)) digits.remove_prefix(std::string_view(text::kSnapshotPrefix).size());
    int64_t id = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole text must be one positive number: "@12" gives 12, while "@", "@12x", "@0", "@-3"
    // and a number too large for int64_t give nothing.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || id <= 0) return std::nullopt;
    return id;
}

int OpenConfiguration(const std::string& operand, CliLibrary& library, files::ConfigurationFile* out) {
    if (NamesSnapshot(operand)) {
        const std::optional<int64_t> id = SnapshotIdOf(operand);
        if (!id) return RefuseFile(operand, FormatText(text::kNotASnapshotId, operand.c_str()));
        library::Library* lib = library.Get();
        // A library that could not be had and an ID it lacks end in the same refusal, which names
        // the library's path.
        const std::optional<files::Bytes> bytes = lib ? lib->SnapshotBytes(*id) : std::nullopt;
        if (!bytes)
            return RefuseFile(operand, FormatText(text::kNoSuchSnapshot, operand.c_str(), library.path().c_str()));
        std::string why;
        std::optional<files::ConfigurationFile> config = files::ParseConfiguration(*bytes, &why);
        if (!config) return RefuseFile(operand, text::kSnapshotUnreadable, why);
        *out = std::move(*config);
        return kExitOk;
    }
    files::ConfigOpenResult r = files::OpenConfigurationFile(operand);
    if (r.config) {
        *out = std::move(*r.config);
        return kExitOk;
    }
    // The rule for names is added only when the name breaks it; a well-named file with wrong
    // contents gets the reader's own reason below.
    if (r.message == files::kWrongConfigFormat && !files::IsConfigFileName(operand))
        return RefuseFile(operand, r.message, text::kConfigNameRule);
    return RefuseFile(operand, r.message ? r.message : files::kWrongConfigFormat, r.why);
}

}  // namespace harmovel::cli
