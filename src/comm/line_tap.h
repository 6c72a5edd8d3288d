#pragma once
// A listener on the line to the organ: it is handed every whole message the link writes and
// every message it assembles from what arrives, as it goes by, with its direction. The link
// keeps at most one; the MIDI monitor of the editor and the tool's `monitor` are such listeners.
#include <cstdint>
#include <span>

namespace harmovel {

enum class LineDirection : uint8_t { kToOrgan, kFromOrgan };

class LineTap {
  public:
    virtual ~LineTap() = default;
    // The message is valid during the call only. Called on the user-interface thread; the
    // listener must not write to the line from here.
    virtual void OnLineMessage(LineDirection direction, std::span<const uint8_t> message) = 0;
};

}  // namespace harmovel
