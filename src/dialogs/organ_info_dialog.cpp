/*
 * Fills the dialog's texts from an organ's description and brings the two editable ones back into
 * it. The constructor formats every field once; edits then change only the texts. Accept checks
 * the machine ID and keeps it as a number, and Apply writes to the caller's record only after
 * that.
 */
#include "dialogs/organ_info_dialog.h"

#include <algorithm>

#include "model/format.h"

namespace harmovel {

namespace {

// The number in a digits-only box of at most three digits; -1 for anything else.
int ParseIdText(std::string_view text) {
    // The length limit keeps the sum at 999 or below, so it cannot overflow. "127" builds up as 1,
    // 12, 127; an empty text skips the loop and gives 0.
    if (text.size() > static_cast<size_t>(OrganInfoDialog::kIdMaxDigits)) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

OrganInfoDialog::OrganInfoDialog(const OrganInfo* info, std::string_view lineName) {
    if (info == nullptr) return;
    hasOrgan_ = true;
    texts_[kCode] = OrganCodeText(*info);
    texts_[kModel] = OrganOnLineText(FieldText(info->model), lineName);
    texts_[kVersion] = FieldText(info->version);
    texts_[kLanguage] = std::string(LanguageName(info->language()));
    texts_[kSections] = FormatText("%d", info->sectionCount());
    texts_[kRelease] = FieldText(info->releaseText);
    SetNotepad(FieldText(info->notepad));
    if (info->layoutId != kNoId) texts_[kLayoutId] = FormatText("%d", info->layoutId);
    // An organ reporting kNoId has no machine ID to edit: the box stays empty and disabled, and
    // Accept skips its check.
    machineIdEnabled_ = info->machineId != kNoId;
    machineId_ = info->machineId;
    if (machineIdEnabled_) texts_[kMachineId] = FormatText("%d", info->machineId);
}

bool OrganInfoDialog::SetNotepad(std::string_view text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(kNotepadMaxLength));
    texts_[kNotepad].assign(text.substr(0, n));
    return n == text.size();
}

void OrganInfoDialog::SetMachineIdText(std::string_view text) {
    if (machineIdEnabled_) texts_[kMachineId].assign(text);
}

bool OrganInfoDialog::Accept(std::string* message) {
    if (hasOrgan_ && machineIdEnabled_) {
        const int value = ParseIdText(texts_[kMachineId]);
        if (value < 0 || value > kMaxMachineId) {
            if (message != nullptr) *message = kMachineIdError;
            return false;
        }
        machineId_ = value;
    }
    accepted_ = true;
    return true;
}

OrganInfoSends OrganInfoDialog::Apply(OrganInfo& info) const {
    if (!hasOrgan_ || !accepted_) return {};
    // The number comes from the last successful Accept, so it fits a byte. With the box disabled
    // the record keeps its own value, yet both sends are still asked for.
    if (machineIdEnabled_) info.machineId = static_cast<uint8_t>(machineId_);
    SetTextField(info.notepad, texts_[kNotepad]);
    return {true, true};
}

}  // namespace harmovel
