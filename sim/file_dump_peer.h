#pragma once
// The organ's side of the MIDI File Dump: it takes files from the editor (header, packets,
// End of File, each answered by packet number) and reports what it did with them, and it
// answers a dump request with a File Dump of one of its memory areas, one packet per answer.
// It keeps its own clock for what happens later: the answer after a WAIT, the status reports
// while it installs.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/sim_faults.h"

namespace harmovel::sim {

using Bytes = std::vector<uint8_t>;

// What the File Dump needs from the rest of the organ.
class FileDumpOrgan {
  public:
    virtual ~FileDumpOrgan() = default;
    virtual void Transmit(Bytes message) = 0;
    virtual uint8_t DeviceId() const = 0;
    virtual uint8_t ManufacturerId() const = 0;
    // A whole file arrived: 0 when the organ takes it, otherwise its error code.
    virtual int Absorb(const std::string& type, const std::string& name, const Bytes& data) = 0;
    // The content of a memory area and the name it travels with; false for a type it has not.
    virtual bool AreaImage(const std::string& type, Bytes* image, std::string* name) = 0;
};

// Error codes the organ reports (the editor shows their texts).
inline constexpr int kErrorPacketNumber = 1;
inline constexpr int kErrorRepeatedDamage = 2;
inline constexpr int kErrorFileType = 10;
inline constexpr int kErrorFileSize = 11;
inline constexpr int kErrorFileData = 12;
inline constexpr int kErrorStopNumber = 13;
inline constexpr int kErrorVoiceType = 14;

class FileDumpPeer {
  public:
    FileDumpPeer(FileDumpOrgan& organ, const SimFaults& faults) : organ_(organ), faults_(faults) {}

    // A universal message of the File Dump from the editor (header, packet, request, End of
    // File, handshake); false for any other message.
    bool OnMessage(const Bytes& msg);
    // Organ request 7D: the organ gets ready and says so.
    void OnPrepareRequest();
    // The organ no longer reads the line: an upload under way is acknowledged blindly from now.
    void StopReading();

    // The organ's clock in milliseconds; what falls due goes out.
    void Tick(int64_t nowMs);
    // When the next thing falls due; -1 when nothing waits.
    int64_t NextEventMs() const;

    // For tests: what came in and went out.
    struct ReceivedFile {
        std::string type;
        std::string name;
        Bytes data;
        int error = 0;  // what the organ answered: 0 taken
    };
    std::vector<ReceivedFile> filesReceived;
    int packetsReceived = 0;   // accepted packets of uploads
    int packetsSent = 0;       // packets of downloads (resent ones included)
    int naksSent = 0;
    int naksReceived = 0;
    int cancelsReceived = 0;
    int dumpsSent = 0;         // downloads the organ finished with End of File

  private:
    void OnHeader(const Bytes& msg);
    void OnPacket(const Bytes& msg);
    void OnEndOfFile();
    void OnRequest(const Bytes& msg);
    void OnHandshake(uint8_t kind, uint8_t packet);
    void SendOutgoing();
    void ReportStatus(int error);
    void Later(int delayMs, Bytes message);
    void Handshake(uint8_t kind, uint8_t packet);
    void Abort();
    // One message again and again, every `intervalMs` of the organ's clock, until an abort.
    void Repeat(int intervalMs, std::function<Bytes()> next);
    size_t PacketBytes() const;

    FileDumpOrgan& organ_;
    const SimFaults& faults_;
    int64_t now_ = 0;
    std::multimap<int64_t, Bytes> scheduled_;
    struct Repeating {
        bool active = false;
        int64_t next = 0;
        int intervalMs = 1;
        std::function<Bytes()> message;
    } repeat_;

    struct Incoming {
        bool active = false;
        std::string type, name;
        size_t length = 0;
        Bytes data;
        uint8_t expected = 0;  // next packet number
        int index = 0;         // packets taken so far
        int naks = 0;          // consecutive refusals of the packet due
        int faultNaks = 0;     // refusals the NAK fault has made of its packet
        bool waited = false;
        bool silent = false;
    } in_;

    struct Outgoing {
        bool active = false;
        bool headerAcked = false;
        Bytes image;
        size_t cursor = 0;     // start of the packet in flight
        int index = 0;         // its place in the file
        int sends = 0;         // times it has gone out
        int corrupted = 0;     // times the corruption fault has spoilt it
        bool waited = false;
        bool silent = false;
    } out_;
};

}  // namespace harmovel::sim
