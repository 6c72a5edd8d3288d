// A File Dump upload reads its source as the packets go out: a packet's bytes at a time, each
// once, and a source that cannot be read ends the transfer with its reason.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "model/dump_source.h"
#include "comm/transfer_texts.h"
#include "files/dump_file.h"
#include "model/format.h"
#include "transfer_rig.h"

namespace harmovel::test {
namespace {

namespace tt = transfer_text;

// Passes every read on to another source and keeps what was asked of it.
class WatchedSource final : public DumpSource {
  public:
    explicit WatchedSource(DumpSource& inner) : inner_(inner) {}
    size_t size() const override { return inner_.size(); }
    bool ReadAt(size_t offset, std::span<uint8_t> out) override {
        if (offset != nextOffset) outOfOrder = true;
        largestRead = std::max(largestRead, out.size());
        ++reads;
        nextOffset = offset + out.size();
        return inner_.ReadAt(offset, out);
    }
    const std::string& failure() const override { return inner_.failure(); }

    size_t largestRead = 0;
    int reads = 0;
    size_t nextOffset = 0;
    bool outOfOrder = false;

  private:
    DumpSource& inner_;
};

// Bytes in memory that cannot be read from `failAt` on, as a disk that fails there.
class FailingSource final : public DumpSource {
  public:
    FailingSource(Bytes bytes, size_t failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}
    size_t size() const override { return bytes_.size(); }
    bool ReadAt(size_t offset, std::span<uint8_t> out) override {
        if (offset + out.size() > failAt_) {
            failure_ = "Input/output error";
            return false;
        }
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }
    const std::string& failure() const override { return failure_; }

  private:
    Bytes bytes_;
    size_t failAt_;
    std::string failure_;
};

// A sparse file of the test's own, removed afterwards.
struct SparseFile {
    explicit SparseFile(size_t size, const Bytes& head) {
        char name[] = "/tmp/hv-dump-source-XXXXXX";
        const int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        path = name;
        EXPECT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
        EXPECT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        close(fd);
    }
    ~SparseFile() { unlink(path.c_str()); }
    std::string path;
};

constexpr size_t kLargeFile = size_t{64} << 20;

TEST(DumpSourceUpload, ALargeFileIsReadOnePacketAtATimeAsTheOrganTakesThem) {
    const Bytes head = Pattern(3 * kMaxPacketData + 5);
    SparseFile sparse(kLargeFile, head);
    files::ReadStatus status = files::ReadStatus::kCannotOpen;
    auto file = files::OpenTransferFile(sparse.path, &status);
    ASSERT_EQ(status, files::ReadStatus::kOk);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->source->size(), kLargeFile);

    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.nakPacket = 2;  // refused twice: sent again from the packet as it was read
    config.faults.nakTimes = 2;
    TransferRig rig(config);
    rig.Link();
    rig.Written();
    WatchedSource watched(*file->source);
    const auto pump = rig.host.modalPump;
    rig.host.modalPump = [&] {
        pump();
        if (rig.organ.fileDump().packetsReceived >= 40 && rig.engine.running()) rig.engine.Cancel();
    };
    EXPECT_EQ(rig.engine.RunDumpUpload(watched, "SYS", "big.sys", DumpUploadStart::kAskReady), TransferResult::kClosed);

    std::vector<Bytes> packets;
    for (const Bytes& m : rig.Written())
        if (IsPacket(m)) packets.push_back(m);
    ASSERT_GE(packets.size(), 40u);
    EXPECT_EQ(rig.engine.retransmissions(), 2);
    // Never more than one packet's bytes at once, each packet read once and in file order.
    EXPECT_EQ(watched.largestRead, kMaxPacketData);
    EXPECT_EQ(static_cast<size_t>(watched.reads), packets.size() - 2);
    EXPECT_FALSE(watched.outOfOrder);
    // The line carries the file's bytes: the written ones, then the sparse zeros.
    EXPECT_EQ(packets[0], BuildDumpPacket(0, head.data(), kMaxPacketData));
    EXPECT_EQ(packets[3], BuildDumpPacket(2, head.data() + 2 * kMaxPacketData, kMaxPacketData));  // sent again
    Bytes fourth(kMaxPacketData, 0);
    std::copy_n(head.begin() + 3 * kMaxPacketData, 5, fourth.begin());
    EXPECT_EQ(packets[5], BuildDumpPacket(3, fourth.data(), kMaxPacketData));
    EXPECT_EQ(rig.view.bytesTotal, kLargeFile);
}

// Failing to read the next packet stops the transfer there: the reason in the error box, the
// organ told with CANCEL, nothing of the unread part on the line.
TEST(DumpSourceUpload, ASourceThatCannotBeReadFailsTheTransferWithItsReason) {
    const struct {
        size_t failAt;
        size_t packetsSent;
    } cases[] = {{0, 0}, {3 * kMaxPacketData + 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        TransferRig rig;
        rig.Link();
        rig.Written();
        FailingSource source(Pattern(10 * kMaxPacketData), c.failAt);
        EXPECT_EQ(rig.engine.RunDumpUpload(source, "SYS", "x.sys", DumpUploadStart::kAtOnce), TransferResult::kFailed);
        EXPECT_EQ(rig.view.errors, std::vector<std::string>{FormatText(tt::kReadFailedFormat, "Input/output error")});
        const auto written = rig.Written();
        EXPECT_EQ(static_cast<size_t>(std::count_if(written.begin(), written.end(), IsPacket)), c.packetsSent);
        ASSERT_FALSE(written.empty());
        EXPECT_TRUE(IsHandshake(written.back(), 0x7D)) << "CANCEL";
        EXPECT_TRUE(rig.organ.fileDump().filesReceived.empty());
        EXPECT_EQ(rig.view.closedWith, TransferResult::kFailed);
    }
}

}  // namespace
}  // namespace harmovel::test
