// An organ that repeats itself unasked, stalls half-way through its description or floods the
// voice menu: the window stays usable, shows what is true without an expose, and opens no box
// inside another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_rig.h"
#include "resources/strings.h"
#include "sim/organ_messages.h"
#include "views/main_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;
using platform::MessageAnswer;

constexpr int kErrorCode = 12;
constexpr char kUnsupported[] = "This organ model is not supported. \nPlease, contact service center.";

// The user reads each box for a while; meanwhile the organ goes on talking.
constexpr int64_t kReadingMs = 2000;

sim::SimConfig Repeating(uint8_t hi, uint8_t lo, void (*fault)(sim::SimFaults&)) {
    sim::SimConfig c = Model(hi, lo);
    c.faults.repeatMs = 50;
    fault(c.faults);
    return c;
}

struct HostileRig : FileRig {
    explicit HostileRig(const sim::SimConfig& c) : FileRig(c) { host.messageOpenMs = kReadingMs; }
    // Time goes by on the event loop: the organ's clock with it, its bytes read as they come.
    void Run(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 10) {
            host.modalPump();
            host.AdvanceTime(10);
        }
    }
    int Shown(const std::string& text) const {
        int n = 0;
        for (const auto& m : host.messages) n += m.text == text;
        return n;
    }
};

// ---- Repeated reports and message boxes ----------------------------------------------------------

TEST(HostileOrgan, ATransferErrorRepeatedWhileLinkedOpensNoBox) {
    HostileRig rig(Repeating(0x61, 0x00, [](sim::SimFaults& f) { f.repeatStatusError = kErrorCode; }));
    rig.Link();
    rig.Run(200);   // the description arrives between the reports
    ASSERT_TRUE(rig.link().linked());
    rig.Run(10000);
    // No transfer runs: the reports are nobody's, and none opens a box.
    EXPECT_EQ(rig.Shown(resources::ErrorText(kErrorCode)), 0);
    EXPECT_LE(rig.host.deepestMessages, 1);
    EXPECT_TRUE(rig.link().linked());
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 1);
}

TEST(HostileOrgan, ATransferErrorRepeatedDuringAnUploadEndsItWithOneBox) {
    HostileRig rig(Model(0x61, 0x00));
    rig.Link();
    ASSERT_TRUE(rig.link().linked());
    Bytes image;
    std::string name;
    ASSERT_TRUE(rig.organ().areaImage("ALL ", &image, &name));
    const std::string path = rig.folder / "organ.all";
    WriteBytes(path, image);
    rig.organ().faults().repeatStatusError = kErrorCode;
    // What the editor has read, each round while the error box is open.
    std::vector<size_t> readWhileOpen;
    const auto pump = rig.host.modalPump;
    rig.host.modalPump = [&] {
        pump();
        const bool errorBox = rig.host.openMessages > 0 && rig.host.messages.back().kind == platform::MessageKind::kNotice;
        if (errorBox) readWhileOpen.push_back(rig.link().bytesReceived());
    };
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.Command(cmd::kUploadAll);
    rig.Run(10000);
    // Nothing is read while the handler's box is open; what came meanwhile is read after it.
    ASSERT_FALSE(readWhileOpen.empty());
    EXPECT_EQ(readWhileOpen.front(), readWhileOpen.back());
    EXPECT_GT(rig.link().bytesReceived(), readWhileOpen.back());
    EXPECT_FALSE(rig.c().transferEngine().running());
    EXPECT_EQ(rig.c().transferEngine().result(), TransferResult::kFailed);
    // The first report ends the transfer and says so; the ones after it, read once the box is
    // closed, belong to no transfer.
    EXPECT_EQ(rig.Shown(resources::ErrorText(kErrorCode)), 1);
    EXPECT_LE(rig.host.deepestMessages, 1);
}

TEST(HostileOrgan, AnUnsupportedIdentityReplyRepeatedShowsOneBoxForTheUsersAttemptOnly) {
    HostileRig rig(Repeating(0x6C, 0x00, [](sim::SimFaults& f) { f.repeatIdentity = true; }));
    // Announcements of a model the editor cannot work with start nothing.
    rig.Run(3000);
    EXPECT_EQ(rig.Shown(kUnsupported), 0);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    // The user's attempt is answered and refused once, however often the organ says it again.
    rig.main().LinkSwitch().SetValue(1);
    rig.Run(10000);
    EXPECT_EQ(rig.Shown(kUnsupported), 1);
    EXPECT_LE(rig.host.deepestMessages, 1);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_TRUE(rig.main().IsEnabled());
    EXPECT_TRUE(rig.host.menuBarEnables.back());
}

// While linked, an unsupported identity (the organ restarted as something else?) is not the
// answer to anything: the link and its organ stay.
TEST(HostileOrgan, AnUnaskedUnsupportedIdentityWhileLinkedChangesNothing) {
    HostileRig rig(Model(0x61, 0x00));
    rig.Link();
    ASSERT_TRUE(rig.link().linked());
    rig.ports.device.inject({0xF0, 0x7E, 0x00, 0x06, 0x02, kDefaultManufacturerId, 0x01, 0x00, 0x6C, 0x00, 0, 0, 0, 0, 0xF7});
    rig.Run(100);
    EXPECT_EQ(rig.Shown(kUnsupported), 0);
    EXPECT_TRUE(rig.link().linked());
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 1);
}

// ---- A description that stalls --------------------------------------------------------------------

// What the window shows without waiting for an expose: painting the whole client area again
// changes no pixel.
void ExpectScreenUpToDate(HostileRig& rig, const char* how) {
    const platform::Rect client = rig.host.ClientRect();
    std::vector<uint32_t> before;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x) before.push_back(rig.host.ScreenPixel(x, y));
    rig.console->OnPaint(client);
    size_t i = 0, differing = 0;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x) differing += before[i++] != rig.host.ScreenPixel(x, y);
    EXPECT_EQ(differing, 0u) << how;
}

TEST(HostileOrgan, EveryWayOutOfAStalledDescriptionPaintsTheWindowAgain) {
    struct Way {
        const char* name;
        void (*end)(HostileRig&);
    };
    const Way ways[] = {
        {"time-out", [](HostileRig& r) { r.host.AdvanceTime(CConsole::kLinkTimeoutMs); }},
        {"switched off", [](HostileRig& r) { r.main().LinkSwitch().SetValue(0); }},
        {"Link to Organ", [](HostileRig& r) { r.Command(cmd::kLinkToOrgan); }},
        {"hang-up",
         [](HostileRig& r) {
             r.ports.device.hangUp();
             r.Pump();
         }},
    };
    for (const Way& way : ways) {
        sim::SimConfig config = Model(0x61, 0x00);
        config.faults.stallAfterOrganCode = true;
        HostileRig rig(config);
        rig.host.messageOpenMs = 0;
        rig.Link();
        ASSERT_TRUE(rig.link().hasOrgan()) << way.name;   // the identity was accepted
        ASSERT_FALSE(rig.link().linked()) << way.name;
        ASSERT_FALSE(rig.c().paintEnabled()) << way.name;  // held while the organ describes itself
        way.end(rig);
        EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0) << way.name;
        EXPECT_TRUE(rig.c().paintEnabled()) << way.name;
        EXPECT_TRUE(rig.c().statusEnabled()) << way.name;
        ExpectScreenUpToDate(rig, way.name);
        // The next attempt links as ever.
        rig.organ().faults().stallAfterOrganCode = false;
        rig.main().LinkSwitch().SetValue(1);
        rig.Pump();
        EXPECT_TRUE(rig.link().linked()) << way.name;
        ExpectScreenUpToDate(rig, way.name);
    }
}

// ---- A voice-menu flood ----------------------------------------------------------------------------

TEST(HostileOrgan, AVoiceMenuFloodStaysWithinWhatTheCommandsCanName) {
    HostileRig rig(Repeating(0x61, 0x00, [](sim::SimFaults& f) { f.repeatVoiceMenu = true; }));
    rig.Link();
    rig.Run(30000);   // 600 submenus of 20 items
    ASSERT_TRUE(rig.link().linked());
    const auto& menu = rig.link().voiceMenu();
    EXPECT_EQ(menu.size(), 128u);   // positions 0..127
    for (size_t m = 0; m < menu.size(); ++m) {
        EXPECT_LE(menu[m].items.size(), 100u) << m;   // items 0..99 of the submenu's commands
        for (const VoiceMenuItem& item : menu[m].items)
            EXPECT_EQ((item.command - kVoiceMenuCommandBase) / 100, static_cast<int>(m)) << item.text;
    }
    EXPECT_EQ(menu.back().items.size(), 100u);   // the flood's last submenu, filled up
    // The window's popup shows the same.
    const platform::Menu& shown = rig.c().voiceMenu();
    ASSERT_EQ(shown.items.size(), menu.size());
    for (size_t m = 0; m < menu.size(); ++m) EXPECT_EQ(shown.items[m].items.size(), menu[m].items.size()) << m;
}

TEST(HostileOrgan, ABurstOfVoiceMenuReportsMakesThePopupOnce) {
    HostileRig rig(Model(0x61, 0x00));
    rig.Link();
    rig.host.AdvanceTime(1);   // the next turn of the event loop
    const size_t before = rig.c().voiceMenu().items.size();
    const int builds = rig.c().voiceMenuPopup().builds();
    Bytes burst;
    for (int m = 0; m < 10; ++m) {
        const uint8_t position = static_cast<uint8_t>(before + m);
        const Bytes sub = sim::MenuReport(kDefaultManufacturerId, position, "Burst");
        burst.insert(burst.end(), sub.begin(), sub.end());
        for (int i = 0; i < 20; ++i) {
            const Bytes item = sim::MenuItemReport(kDefaultManufacturerId, position, static_cast<uint8_t>(i), "Item");
            burst.insert(burst.end(), item.begin(), item.end());
        }
    }
    rig.ports.device.inject(burst);
    rig.Pump();
    rig.host.AdvanceTime(1);
    EXPECT_EQ(rig.c().voiceMenuPopup().builds(), builds + 1);   // 210 reports, one popup
    ASSERT_EQ(rig.c().voiceMenu().items.size(), before + 10);
    EXPECT_EQ(rig.c().voiceMenu().items.back().items.size(), 20u);
    EXPECT_EQ(rig.c().voiceMenuPopup().builds(), builds + 1);
}

}  // namespace
}  // namespace harmovel::test
