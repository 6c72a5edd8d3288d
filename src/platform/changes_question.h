#pragma once
// The question asked before unsaved changes would be discarded: save them, discard them, or
// cancel what was about to discard them. A message box of its own, with three answers; the
// caption is the application title.
#include <cstdint>
#include <string_view>

namespace harmovel::platform {

enum class ChangesAnswer : uint8_t { kSave, kDiscard, kCancel };

class ChangesQuestion {
  public:
    virtual ~ChangesQuestion() = default;
    // `text` as the message boxes take it. Closing the box answers kCancel.
    virtual ChangesAnswer AskSaveChanges(std::string_view text) = 0;
};

}  // namespace harmovel::platform
