// The console window driven as a user would, against the simulated organ, in virtual time.
#include "console/console.h"

#include <gtest/gtest.h>

#include "gfx/text.h"
#include "comm/maintenance.h"
#include "console/status_text.h"
#include "model/format.h"
#include "resources/fonts.h"
#include "resources/strings.h"
#include "sim/organ_simulator.h"
#include "support/console_rig.h"
#include "views/about_panel.h"
#include "views/main_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

constexpr uint8_t M = kDefaultManufacturerId;
namespace cmd = resources::cmd;

TEST(ConsoleLink, TheLinkSequenceAsTheUserSeesIt) {
    Rig rig;
    EXPECT_EQ(rig.console->title(), "Harmovel Organ Editor");
    EXPECT_EQ(rig.main().SectionSelectorCount(), 0);

    rig.main().LinkSwitch().SetValue(1);
    // Waiting: pages disabled, menus greyed, the time-out running.
    EXPECT_FALSE(rig.main().IsEnabled());
    EXPECT_FALSE(rig.console->stopsMapPage().IsEnabled());
    EXPECT_FALSE(rig.host.menuBarEnables.back());
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "Link To Organ");
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Please,Wait...");
    EXPECT_TRUE(rig.console->linkTimerRunning());

    rig.Pump();
    ASSERT_TRUE(rig.console->link().linked());
    const OrganInfo& info = rig.console->link().organ()->info;
    EXPECT_EQ(rig.console->title(),
              "Harmovel Organ Editor:     " + FieldText(info.model) + " - " + FieldText(info.version));
    EXPECT_EQ(rig.host.titles.back(), rig.console->title());
    ASSERT_EQ(rig.main().SectionSelectorCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rig.main().SectionSelector(i)->GetText(), rig.ports.organ.sections[static_cast<size_t>(i)].name);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "Link To Organ");
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Successful!!!");
    EXPECT_TRUE(rig.main().IsEnabled());
    EXPECT_TRUE(rig.console->stopsMapPage().IsEnabled());
    EXPECT_TRUE(rig.host.menuBarEnables.back());
    EXPECT_FALSE(rig.console->linkTimerRunning());
    EXPECT_EQ(rig.console->stopsMapPage().GetStopTabCount(), 66);
    // Organ Finishing (Tools, position 3) stays greyed but for layout 23.
    EXPECT_FALSE(rig.host.menuBar.items[4].items[3].enabled);
    // A voice is selected and shown.
    ASSERT_NE(rig.console->link().selectedVoice(), nullptr);
    EXPECT_EQ(rig.main().VoiceName().GetText(), FieldText(rig.console->link().selectedVoice()->name));
    EXPECT_TRUE(rig.console->IsCommandChecked(cmd::kLinkToOrgan));

    // Link off: the organ is forgotten.
    rig.console->OnCommand(cmd::kLinkToOrgan);
    EXPECT_FALSE(rig.console->link().hasOrgan());
    EXPECT_EQ(rig.main().SectionSelectorCount(), 0);
    EXPECT_EQ(rig.console->stopsMapPage().GetStopTabCount(), 0);
    EXPECT_EQ(rig.console->title(), "Harmovel Organ Editor");
    EXPECT_EQ(rig.main().VoiceName().GetText(), "");
    EXPECT_EQ(rig.main().StopNumber().GetValue(), 0);
    EXPECT_FALSE(rig.console->IsCommandChecked(cmd::kLinkToOrgan));
}

TEST(ConsoleLink, OrganFinishingIsEnabledForLayout23) {
    Rig rig(Model(0x6B, 0x00));
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    EXPECT_TRUE(rig.host.menuBar.items[4].items[3].enabled);
}

TEST(ConsoleLink, TimeOutAfterEightSecondsOfSilence) {
    Rig rig(Model(0x61, 0x00, /*silent=*/true));
    rig.Link();
    rig.host.AdvanceTime(7999);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 1);
    rig.host.AdvanceTime(1);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "Please, connect RS-232 ");
    EXPECT_EQ(rig.main().StatusValue().GetText(), "to the organ and retry ");
    EXPECT_TRUE(rig.main().IsEnabled());
    EXPECT_TRUE(rig.host.menuBarEnables.back());

    // Switching off while waiting stops the time-out: no failure is reported later.
    rig.Link();
    rig.console->OnCommand(cmd::kLinkToOrgan);
    rig.main().SetStatus("x", "y");
    rig.host.AdvanceTime(9000);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "x");
}

// The organ answers its identity and then goes quiet (a cut line, a cable pulled): the attempt
// must end with the time-out, not leave the console disabled with the switch on.
TEST(ConsoleLink, AnOrganFallingSilentWhileDescribingEndsTheAttemptWithTheTimeOut) {
    for (long cut : {15L, 500L, 3000L}) {
        sim::SimConfig config = Model(0x61, 0x00);
        config.faults.cutAfterBytes = cut;
        Rig rig(config);
        rig.Link();
        ASSERT_FALSE(rig.console->link().linked()) << cut;
        EXPECT_TRUE(rig.console->link().hasOrgan()) << cut;   // the identity was accepted
        EXPECT_TRUE(rig.console->linkTimerRunning()) << cut;
        rig.host.AdvanceTime(CConsole::kLinkTimeoutMs - 1);
        EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 1) << cut;
        rig.host.AdvanceTime(1);
        EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0) << cut;
        EXPECT_FALSE(rig.console->link().hasOrgan()) << cut;
        EXPECT_EQ(rig.main().StatusCaption().GetText(), "Please, connect RS-232 ") << cut;
        EXPECT_EQ(rig.main().StatusValue().GetText(), "to the organ and retry ") << cut;
        EXPECT_TRUE(rig.main().IsEnabled()) << cut;
        EXPECT_TRUE(rig.console->stopsMapPage().IsEnabled()) << cut;
        EXPECT_TRUE(rig.host.menuBarEnables.back()) << cut;
    }
}

// While the organ keeps talking the attempt goes on: the time-out counts silence only.
TEST(ConsoleLink, TheTimeOutCountsSilenceWhileTheOrganDescribesItself) {
    Rig rig(Model(0x61, 0x00));
    rig.main().LinkSwitch().SetValue(1);
    rig.host.AdvanceTime(CConsole::kLinkTimeoutMs - 100);
    rig.Pump();   // the answers arrive late, but arrive
    EXPECT_TRUE(rig.console->link().linked());
    EXPECT_FALSE(rig.console->linkTimerRunning());
    rig.host.AdvanceTime(2 * CConsole::kLinkTimeoutMs);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 1);
}

// A line that only babbles once the identity is answered: its bytes form no message, so the
// attempt ends at its time-out, and once the switch is off (by the time-out or by the user) the
// line is not read on until the editor asks the organ something again.
TEST(ConsoleLink, ABabblingLineEndsTheAttemptAtItsTimeOutAndIsLeftUnreadOnceOff) {
    for (const bool userSwitchesOff : {false, true}) {
        SCOPED_TRACE(userSwitchesOff ? "switched off" : "timed out");
        sim::SimConfig config = Model(0x61, 0x00);
        config.faults.babble = true;
        Rig rig(config);
        auto babble = [&] { rig.ports.device.pump(20); };   // 20 deliveries of what the line holds
        rig.main().LinkSwitch().SetValue(1);
        babble();
        ASSERT_TRUE(rig.console->link().hasOrgan());   // the identity reply came first
        const int steps = userSwitchesOff ? 3 : 8;
        for (int step = 1; step < steps; ++step) {
            rig.host.AdvanceTime(CConsole::kLinkTimeoutMs / 8);
            babble();
            ASSERT_EQ(rig.main().LinkSwitch().GetValue(), 1) << step;
        }
        if (userSwitchesOff) {
            rig.ClickMain(rig.main().LinkSwitch(), 27, 22);
        } else {
            rig.host.AdvanceTime(CConsole::kLinkTimeoutMs / 8);
            EXPECT_EQ(rig.main().StatusCaption().GetText(), "Please, connect RS-232 ");
        }
        ASSERT_EQ(rig.main().LinkSwitch().GetValue(), 0);
        EXPECT_TRUE(rig.main().IsEnabled());
        const size_t read = rig.console->link().bytesReceived();
        for (int i = 0; i < 5; ++i) {
            babble();
            rig.host.AdvanceTime(1000);
        }
        EXPECT_EQ(rig.console->link().bytesReceived(), read) << "read after the switch went off";
        EXPECT_FALSE(rig.ports.device.hasDataHandler());
        EXPECT_TRUE(rig.console->port().isOpen());
        // Switched on again, the editor asks and reads again.
        rig.Sent();
        rig.main().LinkSwitch().SetValue(1);
        EXPECT_FALSE(rig.Sent().empty());
        babble();
        EXPECT_GT(rig.console->link().bytesReceived(), read);
    }
}

// While off, a line that stays quiet is still heard: an organ announcing itself starts a link.
TEST(ConsoleLink, AQuietLineIsStillHeardWhileTheSwitchIsOff) {
    Rig rig(Model(0x61, 0x00));
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    rig.ClickMain(rig.main().LinkSwitch(), 27, 22);
    ASSERT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    rig.ports.device.inject({0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D, 0x00, 0x00, 0x61, 0x00, 3, 2, 0, 1, 0xF7});
    rig.Pump();
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 1);
    EXPECT_TRUE(rig.console->link().linked());
}

// A reply the editor does not accept leaves an attempt that the time-out ends as well.
TEST(ConsoleLink, AnIdentityReplyThatIsRefusedEndsWithTheTimeOut) {
    sim::SimConfig config = Model(0x61, 0x00);
    config.faults.ignoreIdentity = true;
    Rig rig(config);
    rig.Link();
    // Neither our manufacturer nor a family the editor knows.
    rig.ports.device.inject({0xF0, 0x7E, 0x00, 0x06, 0x02, 0x41, 0x05, 0x05, 0x61, 0x00, 0, 0, 0, 0, 0xF7});
    rig.Pump();
    EXPECT_FALSE(rig.console->link().hasOrgan());
    EXPECT_TRUE(rig.console->linkTimerRunning());
    rig.host.AdvanceTime(CConsole::kLinkTimeoutMs);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_TRUE(rig.main().IsEnabled());
}

// Whatever the organ does, the user can end an attempt with the Link switch or the menu.
TEST(ConsoleLink, TheUserCanAlwaysEndAnAttempt) {
    sim::SimConfig config = Model(0x61, 0x00);
    config.faults.cutAfterBytes = 500;
    Rig rig(config);
    rig.Link();
    ASSERT_FALSE(rig.console->link().linked());
    // The rest of the console stays out of reach meanwhile.
    EXPECT_FALSE(rig.console->stopsMapPage().IsEnabled());
    rig.ClickMain(rig.main().ViewSelector(), 120, 18);
    EXPECT_EQ(rig.main().SelectedView(), CMainPage::kViewParamEdit);
    // A click on the switch ends it.
    rig.ClickMain(rig.main().LinkSwitch(), 27, 22);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_FALSE(rig.console->link().hasOrgan());
    EXPECT_FALSE(rig.console->linkTimerRunning());
    EXPECT_TRUE(rig.main().IsEnabled());
    EXPECT_TRUE(rig.console->stopsMapPage().IsEnabled());
    EXPECT_TRUE(rig.host.menuBarEnables.back());

    // So does Tools, Link to Organ: the one item left enabled.
    rig.Link();
    ASSERT_TRUE(rig.console->linkTimerRunning());
    const platform::Menu& bar = rig.host.menuBar;
    for (size_t i = 0; i < bar.items.size(); ++i) {
        bool tools = bar.items[i].items.size() > 0 && bar.items[i].items[0].command == cmd::kLinkToOrgan;
        EXPECT_EQ(bar.items[i].enabled, tools) << bar.items[i].text;
        if (!tools) continue;
        EXPECT_TRUE(bar.items[i].items[0].enabled);
        EXPECT_FALSE(bar.items[i].items[1].enabled) << bar.items[i].items[1].text;   // Store to Organ
    }
    rig.console->OnCommand(cmd::kLinkToOrgan);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_TRUE(rig.main().IsEnabled());
    EXPECT_TRUE(rig.host.menuBarEnables.back());
    for (const auto& top : bar.items) {
        EXPECT_TRUE(top.enabled) << top.text;
        for (const auto& item : top.items)
            if (item.kind == platform::MenuItem::Kind::kCommand) {
                // Save and Save As have nothing to save, Undo and Redo nothing to take: the attempt
                // ended without an organ; no comparison is on to end. The library's window is the
                // platform's, and this host makes none.
                const bool idle = item.command == cmd::kSave || item.command == cmd::kSaveAs ||
                                  item.command == cmd::kExportReport || item.command == cmd::kUndo ||
                                  item.command == cmd::kRedo || item.command == cmd::kEndComparison ||
                                  item.command == cmd::kLibrary;
                EXPECT_EQ(item.enabled, !idle) << item.text;
            }
    }
}

TEST(ConsoleLink, UnsupportedModel) {
    Rig rig(Model(0x6C, 0x00));
    rig.Link();
    ASSERT_FALSE(rig.host.messages.empty());
    EXPECT_EQ(rig.host.messages.back().text, "This organ model is not supported. \nPlease, contact service center.");
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_FALSE(rig.console->link().hasOrgan());
    EXPECT_TRUE(rig.main().IsEnabled());
    EXPECT_TRUE(rig.console->paramEditPage().IsEnabled());
    EXPECT_TRUE(rig.host.menuBarEnables.back());
}

TEST(ConsoleSelection, BySectionSelectorAndKeypad) {
    Rig rig;
    rig.Link();
    OrganModel& organ = *rig.console->link().organ();
    // Choose the third voice of the second section.
    VoiceEntry& wanted = organ.sections[1].voices[2];
    rig.main().SectionSelector(1)->SetValue(2);
    EXPECT_EQ(rig.console->link().selectedVoice(), &wanted);
    EXPECT_EQ(rig.main().VoiceName().GetText(), FieldText(wanted.name));
    EXPECT_EQ(rig.main().StopNumber().GetValue(), wanted.stopNumber);
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Stop: " + std::to_string(wanted.stopNumber));
    ASSERT_NE(rig.console->stopsMapPage().GetSelectedTab(), nullptr);
    EXPECT_EQ(rig.console->stopsMapPage().GetSelectedTab()->GetValue(), wanted.stopNumber);

    // Keypad plus steps to the next enabled tab (couplers and tremulants are skipped).
    rig.console->OnKeyDown(platform::kKeyNumpadAdd, 1, 0);
    int next = static_cast<int>(rig.console->stopsMapPage().GetSelectedTab()->GetValue());
    EXPECT_GT(next, wanted.stopNumber);
    ASSERT_NE(rig.console->link().selectedVoice(), nullptr);
    EXPECT_EQ(rig.console->link().selectedVoice()->stopNumber, next);
    rig.console->OnKeyDown(platform::kKeyNumpadSubtract, 1, 0);
    EXPECT_EQ(rig.console->link().selectedVoice(), &wanted);

    // On the first stop, minus changes nothing; on the last, plus neither.
    rig.console->SelectStopIndex(0);
    VoiceEntry* first = rig.console->link().selectedVoice();
    rig.console->OnKeyDown(platform::kKeyNumpadSubtract, 1, 0);
    EXPECT_EQ(rig.console->link().selectedVoice(), first);
    int last = rig.console->stopsMapPage().GetStopTabCount() - 1;
    while (last >= 0 && !rig.console->stopsMapPage().GetStopTab(last)->IsEnabled()) --last;
    rig.console->SelectStopIndex(last);
    VoiceEntry* lastVoice = rig.console->link().selectedVoice();
    rig.console->OnKeyDown(platform::kKeyNumpadAdd, 1, 0);
    EXPECT_EQ(rig.console->link().selectedVoice(), lastVoice);
}

// The screen's pixels of a rectangle of the main page.
std::vector<uint32_t> OnScreen(Rig& rig, const gfx::Rect& pageRect) {
    gfx::Rect r = pageRect.Offset(rig.main().GetLeft(), rig.main().GetTop());
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(rig.host.ScreenPixel(x, y));
    return pixels;
}

// A voice chosen from a section's list whose stop is on when the selected one is off (or the
// reverse): the Active switch changes while the header is loaded. The status line must show
// the new voice's name on the screen, not only in its label.
TEST(ConsoleSelection, ChoosingFromASectionListShowsTheNewNameInTheStatusLine) {
    Rig rig;
    rig.Link();
    OrganModel& organ = *rig.console->link().organ();
    VoiceEntry* first = rig.console->link().selectedVoice();
    ASSERT_NE(first, nullptr);
    int section = -1, item = -1;
    for (size_t s = 0; s < organ.sections.size() && item < 0; ++s) {
        const auto& voices = organ.sections[s].voices;
        for (size_t k = 0; k < voices.size(); ++k) {
            const VoiceEntry& v = voices[k];
            CTabButton* tab = rig.console->stopsMapPage().FindStopTab(v.stopNumber);
            if (v.isFree() || &v == first || (v.active != 0) == (first->active != 0) || !tab ||
                !tab->IsEnabled())
                continue;
            section = static_cast<int>(s);
            item = static_cast<int>(k);
            break;
        }
    }
    ASSERT_GE(item, 0) << "the organ needs a voice whose stop differs in its Active state";
    // Something else in the status line first, as after pointing at the view selector.
    rig.console->OnChildHover(CMainPage::kTagViewSelector, 0, 0, 0);
    ASSERT_EQ(rig.main().StatusCaption().GetText(), "View:");

    rig.host.ScriptPopupChoice(item + 1);
    rig.ClickMain(*rig.main().SectionSelector(section), 10, 8);
    const VoiceEntry& chosen = organ.sections[static_cast<size_t>(section)].voices[static_cast<size_t>(item)];
    ASSERT_EQ(rig.console->link().selectedVoice(), &chosen);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), FieldText(chosen.name));
    EXPECT_EQ(rig.main().StatusValue().GetText(), FormatText("Stop: %2d", chosen.stopNumber));
    // What the screen shows is what a full repaint shows.
    const gfx::Rect status =
        gfx::Union(rig.main().StatusCaption().GetRect(), rig.main().StatusValue().GetRect());
    const gfx::Rect header = rig.main().HeaderArea();
    std::vector<uint32_t> shownStatus = OnScreen(rig, status), shownHeader = OnScreen(rig, header);
    rig.console->OnPaint({0, 0, platform::kClientWidth, platform::kClientHeight});
    EXPECT_TRUE(shownStatus == OnScreen(rig, status)) << "the status line on the screen is out of date";
    EXPECT_TRUE(shownHeader == OnScreen(rig, header)) << "the header on the screen is out of date";
    rig.host.ExpectScriptsUsed();
}

// A stop tab cuts its voice's name at the tab's width; pointing at it names the stop in full,
// within the width of the status line.
TEST(ConsoleStopsMap, HoveringAStopTabShowsItsWholeName) {
    Rig rig;
    rig.Link();
    CStopsMapPage& map = rig.console->stopsMapPage();
    OrganModel& organ = *rig.console->link().organ();
    const gfx::BitmapFont* font = resources::PointFont(resources::kFaceEfx812, 12);
    ASSERT_NE(font, nullptr);
    const int width = rig.main().StatusValue().GetWidth();
    size_t longNames = 0;
    for (int i = 0; i < map.GetStopTabCount(); ++i) {
        rig.console->OnChildHover(CStopsMapPage::kTagFirstStopTab + i, 0, 0, 0);
        const std::string value = rig.main().StatusValue().GetText();
        EXPECT_LE(gfx::MeasureText(*font, value), width) << value;
        const VoiceEntry* v = organ.findByStop(static_cast<int>(map.GetStopTab(i)->GetValue()));
        if (!v) continue;
        const std::string name = FieldText(v->name);
        if (name.size() > 10) ++longNames;
        ASSERT_GE(value.size(), name.size());
        EXPECT_EQ(value.substr(value.size() - name.size()), name) << i;
        EXPECT_NE(value.find(std::to_string(v->stopNumber)), std::string::npos) << value;
    }
    EXPECT_GT(longNames, 0u) << "the organ should have names its tabs cut";
}

TEST(ConsoleSelection, SelectingTheSelectedStopAgainDoesNothing) {
    Rig rig;
    rig.Link();
    VoiceEntry* v = rig.console->link().selectedVoice();
    ASSERT_NE(v, nullptr);
    v->volume = 1;   // would be overwritten by a store-and-reload
    int index = rig.console->stopsMapPage().IndexOfStopTab(rig.console->stopsMapPage().GetSelectedTab());
    rig.main().SetStatus("unchanged", "unchanged");
    rig.console->SelectStopIndex(index);
    EXPECT_EQ(rig.console->link().selectedVoice(), v);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "unchanged");
}

TEST(ConsoleViews, ViewMenuSwitchesPagesAndCarriesTheCheckMark) {
    Rig rig;
    auto shown = [&](CPanel& p) {
        const auto& pages = rig.console->pages();
        return std::find(pages.begin(), pages.end(), &p) != pages.end();
    };
    EXPECT_TRUE(shown(rig.console->paramEditPage()));
    EXPECT_TRUE(rig.console->IsCommandChecked(cmd::kViewParamEdit));
    rig.console->OnCommand(cmd::kViewStopsMap);
    EXPECT_TRUE(shown(rig.console->stopsMapPage()));
    EXPECT_FALSE(shown(rig.console->paramEditPage()));
    EXPECT_TRUE(rig.console->IsCommandChecked(cmd::kViewStopsMap));
    EXPECT_FALSE(rig.console->IsCommandChecked(cmd::kViewParamEdit));
    rig.console->OnCommand(cmd::kViewLpEdit);
    EXPECT_FALSE(shown(rig.console->stopsMapPage()));
    EXPECT_FALSE(shown(rig.console->setupPage()));
    EXPECT_FALSE(shown(rig.console->paramEditPage()));
    rig.console->OnCommand(cmd::kViewSetup);
    EXPECT_TRUE(shown(rig.console->setupPage()));
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Setup");
}

TEST(ConsoleVoice, ActiveSwitchSwitchesTheStopAtTheOrgan) {
    Rig rig;
    rig.Link();
    VoiceEntry* v = rig.console->link().selectedVoice();
    ASSERT_NE(v, nullptr);
    bool wasOn = rig.main().ActiveSwitch().GetValue() != 0;
    rig.Sent();
    rig.main().ActiveSwitch().OnClick();
    uint8_t address = static_cast<uint8_t>((wasOn ? 0x00 : 0x40) + v->channel);
    EXPECT_EQ(rig.Sent(), (std::vector<uint8_t>{0xF0, M, address, v->voiceIdHigh, v->voiceIdLow, 0xF7}));
    CTabButton* tab = rig.console->stopsMapPage().FindStopTab(v->stopNumber);
    EXPECT_EQ(tab->IsOn(), !wasOn);
}

TEST(ConsoleVoice, KeyboardNotesGoOutOnlyWhileLinkedAndIncomingNotesLightKeys) {
    Rig rig;
    rig.console->OnNoteOn(4, 60);
    EXPECT_TRUE(rig.Sent().empty());
    rig.Link();
    VoiceEntry* v = rig.console->link().selectedVoice();
    ASSERT_NE(v, nullptr);
    rig.Sent();
    rig.console->OnNoteOn(4, 60);
    rig.console->OnNoteOff(4, 60);
    EXPECT_EQ(rig.Sent(), (std::vector<uint8_t>{static_cast<uint8_t>(0x90 + v->channel), 60, 0x7F,
                                                static_cast<uint8_t>(0x80 + v->channel), 60, 0x7F}));

    CKeyboard& kb = rig.main().VisibleKeyboard();
    gfx::Surface before = kb.ShownKeys();
    rig.ports.device.inject({static_cast<uint8_t>(0x90 + v->channel), 40, 0x40});
    rig.Pump();
    EXPECT_FALSE(kb.ShownKeys() == before);
    rig.ports.device.inject({static_cast<uint8_t>(0x80 + v->channel), 40, 0x40});
    rig.Pump();
    EXPECT_TRUE(kb.ShownKeys() == before);
}

// Selects a manual voice with the whole compass, so that every column of the graphs can be
// edited; nullptr when the organ has none.
VoiceEntry* SelectManualVoice(Rig& rig) {
    OrganModel& organ = *rig.console->link().organ();
    for (size_t k = 1; k < organ.sections.size(); ++k)
        for (auto& v : organ.sections[k].voices)
            if (!v.isFree() && v.compass >= 72) {
                rig.console->SelectStopIndex(rig.console->stopsMapPage().IndexOfStopTab(
                    rig.console->stopsMapPage().FindStopTab(v.stopNumber)));
                return rig.console->link().selectedVoice() == &v ? &v : nullptr;
            }
    return nullptr;
}

TEST(ConsoleLpEdit, LineFromColumn40BackTo10SendsThirtyOneValuesFromNote40) {
    Rig rig;
    rig.Link();
    rig.console->OnCommand(cmd::kViewLpEdit);
    // A manual voice so that every column can be edited.
    VoiceEntry* manual = SelectManualVoice(rig);
    ASSERT_NE(manual, nullptr);

    rig.main().ToolStrip().SetValue(CNoteGraph::kToolLine);
    CNoteGraph& g = rig.main().LevelGraph();
    auto at = [&](int column, int y) {
        gfx::Rect c = g.ColumnRect(column).Normalized();
        return std::pair<int, int>{rig.main().GetLeft() + g.GetLeft() + (c.left + c.right) / 2,
                                   rig.main().GetTop() + g.GetTop() + y};
    };
    rig.Sent();
    auto [x1, y1] = at(40, 5);
    auto [x2, y2] = at(10, g.GetHeight() - 5);
    rig.host.events->OnLButtonDown(platform::kMouseLeft, x1, y1);
    rig.host.events->OnMouseMove(platform::kMouseLeft, x2, y2);
    rig.host.events->OnLButtonUp(0, x2, y2);
    std::vector<uint8_t> sent = rig.Sent();
    ASSERT_EQ(sent.size(), 31u + 9u);
    EXPECT_EQ(sent[3], 0x31);
    EXPECT_EQ(sent[6], 31);   // count
    EXPECT_EQ(sent[7], 40);   // first note: column 10 + 30
    // The record holds what the graph shows.
    for (int c = 10; c <= 40; ++c)
        EXPECT_EQ(manual->levelComp[c], static_cast<int>(g.ColumnValue(c)) + 64) << c;
    EXPECT_NE(manual->levelComp[10], manual->levelComp[40]);
}

// A fast freehand drag: the pointer is seen at column 10 and next at column 20. The columns
// between follow the line between the two heights, in the record and in one message.
TEST(ConsoleLpEdit, AFastFreehandDragSetsEveryColumnBetweenInOneMessage) {
    Rig rig;
    rig.Link();
    rig.console->OnCommand(cmd::kViewLpEdit);
    VoiceEntry* manual = SelectManualVoice(rig);
    ASSERT_NE(manual, nullptr);

    rig.main().ToolStrip().SetValue(CNoteGraph::kToolDraw);
    CNoteGraph& g = rig.main().LevelGraph();
    auto at = [&](int column, int y) {
        gfx::Rect c = g.ColumnRect(column).Normalized();
        return std::pair<int, int>{rig.main().GetLeft() + g.GetLeft() + (c.left + c.right) / 2,
                                   rig.main().GetTop() + g.GetTop() + y};
    };
    auto [x1, y1] = at(10, 10);
    auto [x2, y2] = at(20, g.GetHeight() - 10);
    rig.host.events->OnLButtonDown(platform::kMouseLeft, x1, y1);
    rig.Sent();
    rig.host.events->OnMouseMove(platform::kMouseLeft, x2, y2);
    std::vector<uint8_t> sent = rig.Sent();
    rig.host.events->OnLButtonUp(0, x2, y2);
    ASSERT_EQ(sent.size(), 11u + 9u);
    EXPECT_EQ(sent[3], 0x31);
    EXPECT_EQ(sent[6], 11);   // count
    EXPECT_EQ(sent[7], 40);   // first note: column 10 + 30
    const float top = g.ColumnValue(10), bottom = g.ColumnValue(20);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, 0);
    for (int c = 10; c <= 20; ++c) {
        EXPECT_NEAR(g.ColumnValue(c), top + (bottom - top) * float(c - 10) / 10.0f, 0.5f) << c;
        EXPECT_EQ(manual->levelComp[c], static_cast<int>(g.ColumnValue(c)) + 64) << c;
        EXPECT_EQ(sent[8 + static_cast<size_t>(c - 10)], manual->levelComp[c]) << c;
    }
    EXPECT_TRUE(rig.Sent().empty()) << "the release sends nothing more";
}

TEST(ConsoleLpEdit, PasteOntoAPedalVoiceFillsOnlyItsCompass) {
    Rig rig;
    rig.Link();
    rig.console->OnCommand(cmd::kViewLpEdit);
    OrganModel& organ = *rig.console->link().organ();
    CNoteGraph& g = rig.main().LevelGraph();
    // Copy a curve from a manual voice.
    VoiceEntry* manual = nullptr;
    for (auto& v : organ.sections[1].voices)
        if (!v.isFree() && v.compass >= 72) { manual = &v; break; }
    ASSERT_NE(manual, nullptr);
    rig.console->SelectStopIndex(rig.console->stopsMapPage().IndexOfStopTab(
        rig.console->stopsMapPage().FindStopTab(manual->stopNumber)));
    for (int c = 0; c < 72; ++c) g.SetColumnValue(c, static_cast<float>(c % 20 - 10));
    rig.main().ToolStrip().SetValue(CNoteGraph::kToolCopy);
    rig.ClickMain(g, 3, 3);
    // Paste onto the first pedal voice.
    VoiceEntry& pedal = organ.sections[0].voices[0];
    ASSERT_LT(pedal.compass, 72);
    rig.console->SelectStopIndex(rig.console->stopsMapPage().IndexOfStopTab(
        rig.console->stopsMapPage().FindStopTab(pedal.stopNumber)));
    ASSERT_EQ(rig.console->link().selectedVoice(), &pedal);
    rig.main().ToolStrip().SetValue(CNoteGraph::kToolPaste);
    rig.Sent();
    rig.ClickMain(g, 3, 3);
    for (int c = 0; c < pedal.compass; ++c) EXPECT_EQ(pedal.levelComp[c], c % 20 - 10 + 64) << c;
    for (int c = pedal.compass; c < 72; ++c) EXPECT_EQ(pedal.levelComp[c], 64) << c;
    std::vector<uint8_t> sent = rig.Sent();
    ASSERT_EQ(sent.size(), 72u + 9u);   // the whole curve goes out
    EXPECT_EQ(sent[6], 72);
}

// The organ never reports its curves: until one is drawn, the status line says it is not known
// rather than showing the flat line as the organ's value.
TEST(ConsoleLpEdit, TheStatusLineSaysACurveIsNotKnownUntilItIsSet) {
    Rig rig;
    rig.Link();
    rig.console->OnCommand(cmd::kViewLpEdit);
    VoiceEntry* v = rig.console->link().selectedVoice();
    ASSERT_NE(v, nullptr);
    CNoteGraph& level = rig.main().LevelGraph();
    gfx::Rect column = level.ColumnRect(20).Normalized();
    const int x = rig.main().GetLeft() + level.GetLeft() + (column.left + column.right) / 2;
    const int y = rig.main().GetTop() + level.GetTop() + 8;
    rig.host.events->OnMouseMove(0, x, y);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "VOICE Level Compensation");
    // The status line names the selected column (the read-out the one under the pointer).
    EXPECT_EQ(rig.main().StatusValue().GetText().rfind("Note: ", 0), 0u) << rig.main().StatusValue().GetText();
    EXPECT_NE(rig.main().StatusValue().GetText().find(" not known"), std::string::npos)
        << rig.main().StatusValue().GetText();
    rig.main().ToolStrip().SetValue(CNoteGraph::kToolPoint);
    rig.host.events->OnLButtonDown(platform::kMouseLeft, x, y);
    rig.host.events->OnLButtonUp(0, x, y);
    EXPECT_EQ(rig.main().StatusValue().GetText(),
              FormatText("Note: D3  Level: %+2.1f dB", static_cast<int>(level.ColumnValue(20)) * 0.1));
    // The pitch curve is still the organ's.
    CNoteGraph& pitch = rig.main().PitchGraph();
    column = pitch.ColumnRect(20).Normalized();
    rig.host.events->OnMouseMove(
        0, rig.main().GetLeft() + pitch.GetLeft() + (column.left + column.right) / 2,
        rig.main().GetTop() + pitch.GetTop() + 8);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "VOICE Pitch Compensation");
    EXPECT_NE(rig.main().StatusValue().GetText().find(" not known"), std::string::npos)
        << rig.main().StatusValue().GetText();
}

// Once the organ is gone the compensation editor shows no voice's curves, as before any link:
// both graphs flat over the whole compass, the manual keyboard, an empty read-out.
TEST(ConsoleLpEdit, UnlinkingClearsTheCurvesWithTheHeader) {
    Rig rig;
    rig.Link();
    rig.console->OnCommand(cmd::kViewLpEdit);
    OrganModel& organ = *rig.console->link().organ();
    VoiceEntry& pedal = organ.sections[0].voices[0];
    ASSERT_LT(pedal.compass, CMainPage::kManualCompass);
    pedal.levelComp[3] = 64 + 25;
    pedal.pitchComp[7] = 64 - 30;
    rig.console->SelectStopIndex(rig.console->stopsMapPage().IndexOfStopTab(
        rig.console->stopsMapPage().FindStopTab(pedal.stopNumber)));
    ASSERT_EQ(rig.console->link().selectedVoice(), &pedal);
    CNoteGraph& level = rig.main().LevelGraph();
    CNoteGraph& pitch = rig.main().PitchGraph();
    ASSERT_EQ(level.ColumnValue(3), 25);
    ASSERT_EQ(pitch.ColumnValue(7), -30);
    rig.console->OnChildHover(CMainPage::kTagLevelGraph, 0, 0, 0);
    ASSERT_NE(rig.main().ReadOut().GetText(), "");

    rig.console->OnCommand(cmd::kLinkToOrgan);
    ASSERT_FALSE(rig.console->link().hasOrgan());
    EXPECT_EQ(rig.main().VoiceName().GetText(), "");
    for (int c = 0; c < CMainPage::kGraphColumns; ++c) {
        EXPECT_EQ(level.ColumnValue(c), 0) << c;
        EXPECT_EQ(pitch.ColumnValue(c), 0) << c;
    }
    EXPECT_FALSE(rig.main().PedalShown());
    EXPECT_EQ(rig.main().ReadOut().GetText(), "");
    // Every column can be pointed at again, as at start.
    gfx::Rect last = level.ColumnRect(CMainPage::kGraphColumns - 1).Normalized();
    int x = rig.main().GetLeft() + level.GetLeft() + (last.left + last.right) / 2;
    int y = rig.main().GetTop() + level.GetTop() + level.GetHeight() / 2;
    rig.host.events->OnMouseMove(0, x, y);
    EXPECT_EQ(level.CurrentColumn(), CMainPage::kGraphColumns - 1);
    // And the screen shows it.
    std::vector<uint32_t> shown = OnScreen(rig, level.GetRect());
    rig.console->OnPaint({0, 0, platform::kClientWidth, platform::kClientHeight});
    EXPECT_TRUE(shown == OnScreen(rig, level.GetRect()));
}

// Over a graph the status line names the selected column with its value, the read-out the
// column under the pointer with the pointer's value.
TEST(ConsoleLpEdit, TheStatusLineNamesTheSelectedColumnAndTheReadOutThePointedOne) {
    Rig rig;
    rig.Link();
    rig.console->OnCommand(cmd::kViewLpEdit);
    VoiceEntry* v = rig.console->link().selectedVoice();
    ASSERT_NE(v, nullptr);
    rig.main().ToolStrip().SetValue(CNoteGraph::kToolPoint);
    struct Graph {
        CNoteGraph* graph;
        const char* caption;
        std::string (*value)(int column, float v);
    } graphs[] = {
        {&rig.main().LevelGraph(), "VOICE Level Compensation",
         [](int column, float v) {
             return FormatText("Note: %s Level: %+2.1f dB", std::string(NoteName(30 + column)).c_str(), v * 0.1);
         }},
        {&rig.main().PitchGraph(), "VOICE Pitch Compensation",
         [](int column, float v) {
             return FormatText("Note: %s Pitch: %+5.1f c", std::string(NoteName(30 + column)).c_str(), v * 0.5);
         }},
    };
    for (const Graph& g : graphs) {
        CNoteGraph& graph = *g.graph;
        auto at = [&](int column, int y) {
            gfx::Rect c = graph.ColumnRect(column).Normalized();
            return std::pair<int, int>{
                rig.main().GetLeft() + graph.GetLeft() + (c.left + c.right) / 2,
                rig.main().GetTop() + graph.GetTop() + y};
        };
        // Column 5 set by a click, then the pointer rests over column 20.
        auto [x1, y1] = at(5, 20);
        rig.host.events->OnLButtonDown(platform::kMouseLeft, x1, y1);
        rig.host.events->OnLButtonUp(0, x1, y1);
        const float set = graph.ColumnValue(5);
        ASSERT_NE(set, 0) << g.caption;
        ASSERT_NE(graph.ColumnValue(20), set) << g.caption;
        auto [x2, y2] = at(20, graph.GetHeight() - 20);
        rig.host.events->OnMouseMove(0, x2, y2);
        EXPECT_EQ(graph.selectedColumn, 5) << g.caption;
        EXPECT_EQ(rig.main().StatusCaption().GetText(), g.caption);
        EXPECT_EQ(rig.main().StatusValue().GetText(), g.value(5, set));
        EXPECT_EQ(rig.main().ReadOut().GetText(),
                  *BuildHoverText(graph.GetTag(), HoverInput{20, graph.GetValue()}));
        EXPECT_NE(rig.main().ReadOut().GetText().find(std::string(NoteName(50))), std::string::npos);
    }
}

// The read-out is right-aligned: a text wider than its label loses its note name off the left
// edge. Every text it can show must fit, the widest notes and values included.
TEST(ConsoleLpEdit, TheReadOutShowsTheNoteNameWhole) {
    const gfx::BitmapFont* font = resources::PointFont(resources::kFaceSans, 10);
    ASSERT_NE(font, nullptr);
    Rig rig;
    const int width = rig.main().ReadOut().GetWidth();
    std::vector<std::string> texts;
    for (int key = 0; key < CMainPage::kGraphColumns; ++key) {
        for (int tag : {CMainPage::kTagManualKeyboard, CMainPage::kTagPedalKeyboard}) {
            HoverInput in;
            in.noteIndex = key;
            texts.push_back(*BuildHoverText(tag, in));
        }
        for (float value : {-64.0f, -60.0f, 0.0f, 60.0f, 63.0f}) {
            HoverInput in;
            in.noteIndex = key;
            in.pointerValue = value;
            texts.push_back(*BuildHoverText(CMainPage::kTagLevelGraph, in));
            texts.push_back(*BuildHoverText(CMainPage::kTagPitchGraph, in));
        }
    }
    for (const std::string& text : texts) EXPECT_LE(gfx::MeasureText(*font, text), width) << "[" << text << "]";
    // As the console shows it: the note is in the label and on the screen.
    rig.console->OnCommand(cmd::kViewLpEdit);
    CNoteGraph& g = rig.main().PitchGraph();
    gfx::Rect c = g.ColumnRect(43).Normalized();
    rig.host.events->OnMouseMove(0, rig.main().GetLeft() + g.GetLeft() + (c.left + c.right) / 2,
                                 rig.main().GetTop() + g.GetTop() + 5);
    EXPECT_EQ(rig.main().ReadOut().GetText().substr(0, 3), "C#5");   // note 30 + 43
}

TEST(ConsoleAbout, PanelDisablesThePagesUntilClicked) {
    Rig rig;
    rig.console->OnCommand(cmd::kAbout);
    EXPECT_TRUE(rig.console->aboutPanel().IsShown());
    EXPECT_FALSE(rig.main().IsEnabled());
    EXPECT_FALSE(rig.host.menuBarEnables.back());
    rig.host.AdvanceTime(10000);   // the About screen does not close by itself
    EXPECT_TRUE(rig.console->aboutPanel().IsShown());
    const CPanel& about = rig.console->aboutPanel();
    rig.host.events->OnLButtonDown(platform::kMouseLeft, about.GetLeft() + 20, about.GetTop() + 20);
    rig.host.events->OnLButtonUp(0, about.GetLeft() + 20, about.GetTop() + 20);
    EXPECT_FALSE(rig.console->aboutPanel().IsShown());
    EXPECT_TRUE(rig.main().IsEnabled());
    EXPECT_TRUE(rig.host.menuBarEnables.back());
}

TEST(ConsoleStart, ARunWithoutTheSplashShowsTheConsoleAtOnce) {
    TestHost host;
    SimPorts ports(Model(0x62, 0x00));
    host.stringSettings["SerialPortName"] = "sim";
    CConsole console(host, ports);
    host.SetWindowEvents(&console);
    console.SkipSplashForThisRun();
    ASSERT_TRUE(console.Create());
    EXPECT_FALSE(console.aboutPanel().IsShown());
    EXPECT_TRUE(console.mainPage().IsEnabled());
    // The About screen is still there when asked for.
    console.OnCommand(cmd::kAbout);
    EXPECT_TRUE(console.aboutPanel().IsShown());
}

TEST(ConsoleStart, SplashAtStartAndSettingsReadAndWritten) {
    TestHost host;
    SimPorts ports(Model(0x62, 0x00));
    host.intSettings["SerialPort"] = 3;
    host.intSettings["AutoConnect"] = 1;
    host.stringSettings["SerialPortName"] = "sim";
    CConsole console(host, ports);
    host.SetWindowEvents(&console);
    EXPECT_EQ(console.settings().serialPortIndex, 3);
    EXPECT_TRUE(console.settings().autoConnect);
    ASSERT_TRUE(console.Create());
    EXPECT_TRUE(console.aboutPanel().IsShown());
    EXPECT_FALSE(console.mainPage().IsEnabled());
    // AutoConnect switched the link on at start.
    EXPECT_EQ(console.mainPage().LinkSwitch().GetValue(), 1);
    host.AdvanceTime(CConsole::kSplashMs);
    EXPECT_FALSE(console.aboutPanel().IsShown());
    ports.device.pump();
    EXPECT_TRUE(console.link().linked());

    console.settings().serialPortIndex = 5;
    console.settings().autoConnect = false;
    console.OnClose();
    EXPECT_EQ(host.intSettings["SerialPort"], 5);
    EXPECT_EQ(host.intSettings["AutoConnect"], 0);
    EXPECT_EQ(host.stringSettings["SerialPortName"], "sim");
}

// Before the first link the status glass says what the Link switch does rather than nothing.
TEST(ConsoleStart, TheStatusLineShowsTheLinkSwitchUntilTheFirstLink) {
    Rig rig;
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "Link To Organ");
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Active: Off");
    const gfx::Rect status =
        gfx::Union(rig.main().StatusCaption().GetRect(), rig.main().StatusValue().GetRect());
    std::vector<uint32_t> shown = OnScreen(rig, status);
    rig.console->OnPaint({0, 0, platform::kClientWidth, platform::kClientHeight});
    EXPECT_TRUE(shown == OnScreen(rig, status));
    // With AutoConnect the attempt's own texts stand there from the start.
    TestHost host;
    SimPorts ports(Model(0x62, 0x00, /*silent=*/true));
    host.intSettings["AutoConnect"] = 1;
    host.stringSettings["SerialPortName"] = "sim";
    CConsole console(host, ports);
    host.SetWindowEvents(&console);
    ASSERT_TRUE(console.Create());
    EXPECT_EQ(console.mainPage().StatusCaption().GetText(), "Link To Organ");
    EXPECT_EQ(console.mainPage().StatusValue().GetText(), "Please,Wait...");
}

TEST(ConsoleStart, FirstStartDefaults) {
    TestHost host;
    SimPorts ports(Model(0x62, 0x00));
    CConsole console(host, ports);
    EXPECT_EQ(console.settings().serialPortIndex, 1);   // COM2
    EXPECT_FALSE(console.settings().autoConnect);
}

TEST(ConsoleCommands, EachFileCommandAsksForItsFileAndACancelDoesNothing) {
    Rig rig;
    struct Case {
        int command;
        bool save;
        const char* filter;
    };
    const Case cases[] = {
        {cmd::kOpen, false, "organ (*.kyl)|*.kyl||"},
        {cmd::kExport, true, "parameters, Latin-1 (*.txt)|*.txt|parameters, UTF-8 (*.txt)|*.txt||"},
        {cmd::kUpdateFirmware, false,
         "Firmware Files (*.sys;*.ldr;*.drv;*.kbd;*.pan;*.bin;*.syx)|*.sys;*.ldr;*.drv;*.kbd;*.pan;*.bin;*.syx||"},
        {cmd::kUploadAll, false, "ALL (*.all)|*.all|SETUP (*.set)|*.set|MEMORY (*.mem)|*.mem||"},
        {cmd::kDownloadMemory, true, "ALL (*.all)|*.all|SETUP (*.set)|*.set|MEMORY (*.mem)|*.mem||"},
    };
    for (const Case& c : cases) {
        rig.host.ScriptFile(std::nullopt);
        rig.console->OnCommand(c.command);
        ASSERT_FALSE(rig.host.fileDialogs.empty()) << c.command;
        EXPECT_EQ(rig.host.fileDialogs.back().save, c.save) << c.command;
        EXPECT_EQ(rig.host.fileDialogs.back().options.filter, c.filter) << c.command;
    }
    EXPECT_EQ(rig.host.fileDialogs.size(), std::size(cases));
    EXPECT_TRUE(rig.host.messages.empty());
    EXPECT_TRUE(rig.Sent().empty());
    rig.host.ExpectScriptsUsed();
    rig.console->OnCommand(cmd::kWeb);
    ASSERT_EQ(rig.host.urls.size(), 1u);
    EXPECT_EQ(rig.host.urls[0], resources::kDefaultWebAddress);
    rig.console->OnCommand(cmd::kExit);
    EXPECT_TRUE(rig.host.closed);
}

}  // namespace
}  // namespace harmovel::test

namespace harmovel::test {
namespace {

TEST(ConsoleConfiguration, InsistsUntilAPortOpensThenKeepsTheChoice) {
    // The stored port does not open at start: the dialog comes up at once.
    TestHost host;
    TestDialogHost dialogs;
    SimPorts ports(Model(0x61, 0x00));
    host.stringSettings["SerialPortName"] = "broken";
    dialogs.configurationAnswers = {TestDialogHost::ConfigurationAnswer{1, false},
                                    TestDialogHost::ConfigurationAnswer{0, true}};
    CConsole console(host, ports, &dialogs);
    host.SetWindowEvents(&console);
    ASSERT_TRUE(console.Create());
    ASSERT_EQ(dialogs.configurationShown.size(), 2u);
    EXPECT_EQ(dialogs.configurationShown[0].first, 1);   // the current port, selected
    bool portError = false;
    for (const auto& m : host.messages)
        if (m.text.rfind("RS-232 Port Error", 0) == 0 && m.kind == platform::MessageKind::kNotice) {
            portError = true;
            EXPECT_NE(m.text.find("broken: Permission denied"), std::string::npos) << m.text;
        }
    EXPECT_TRUE(portError);
    EXPECT_TRUE(console.port().isOpen());
    EXPECT_EQ(console.settings().serialPortName, "sim");
    EXPECT_TRUE(console.settings().autoConnect);
    console.OnClose();
    EXPECT_EQ(host.intSettings["AutoConnect"], 1);
    EXPECT_EQ(host.stringSettings["SerialPortName"], "sim");
}

TEST(ConsoleConfiguration, APortForThisRunThatWillNotOpenIsNamedInTheDialogWithTheReason) {
    // Any device but the simulated organ refuses to open, listed or not.
    struct RefusingPorts : SimPorts {
        using SimPorts::SimPorts;
        platform::SerialDevice* DeviceFor(const std::string& name) override {
            return name == "sim" ? &device : &broken;
        }
    };
    TestHost host;
    TestDialogHost dialogs;
    RefusingPorts ports(Model(0x61, 0x00));
    host.stringSettings["SerialPortName"] = "sim";
    dialogs.configurationAnswers = {std::nullopt, std::nullopt};
    CConsole console(host, ports, &dialogs);
    console.UsePortForThisRun("/dev/ttyUSB9");   // not among the ports the system lists
    host.SetWindowEvents(&console);
    ASSERT_TRUE(console.Create());
    ASSERT_EQ(dialogs.configurationShown.size(), 1u);
    EXPECT_EQ(dialogs.configurationPortShown[0], "/dev/ttyUSB9") << "shown in the list, chosen";
    EXPECT_EQ(dialogs.configurationFailureShown[0],
              "/dev/ttyUSB9 could not be opened: Permission denied.\n/dev/ttyUSB9: Permission denied");
    EXPECT_FALSE(console.port().isOpen());

    // Opened from the menu while the port is still closed, the dialog says it again; once a
    // port is open, it says nothing.
    console.OnCommand(cmd::kConfiguration);
    ASSERT_EQ(dialogs.configurationFailureShown.size(), 2u);
    EXPECT_NE(dialogs.configurationFailureShown[1], "");
    dialogs.configurationAnswers = {TestDialogHost::ConfigurationAnswer{0, false}, std::nullopt};
    console.OnCommand(cmd::kConfiguration);
    ASSERT_TRUE(console.port().isOpen());
    console.OnCommand(cmd::kConfiguration);
    ASSERT_EQ(dialogs.configurationFailureShown.size(), 4u);
    EXPECT_EQ(dialogs.configurationFailureShown[3], "");
}

TEST(ConsoleConfiguration, OkEndsTheLinkAndCancelLeavesThePortClosed) {
    Rig rig;
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    rig.dialogs.configurationAnswers = {TestDialogHost::ConfigurationAnswer{0, true}};
    rig.console->OnCommand(cmd::kConfiguration);
    EXPECT_FALSE(rig.console->link().hasOrgan());
    // Auto-Link is for the next start: the running program does not link because of it.
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_TRUE(rig.console->settings().autoConnect);
    EXPECT_TRUE(rig.console->port().isOpen());

    // A failed attempt, then Cancel: no port; a link attempt runs into the time-out.
    rig.dialogs.configurationAnswers = {TestDialogHost::ConfigurationAnswer{1, false}, std::nullopt};
    rig.console->OnCommand(cmd::kConfiguration);
    EXPECT_FALSE(rig.console->port().isOpen());
    rig.Link();
    rig.host.AdvanceTime(CConsole::kLinkTimeoutMs);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "Please, connect RS-232 ");
}

TEST(ConsoleOrganInfo, MachineIdIsCheckedAndOkSendsTheIdsAndTheNotepad) {
    Rig rig;
    rig.Link();
    OrganInfo& info = rig.console->link().organ()->info;
    info.machineId = 5;
    rig.Sent();
    rig.dialogs.organInfoAnswers = {{{"128", "127"}, std::string("Organo")}};
    rig.console->OnCommand(cmd::kOrganInfo);
    ASSERT_EQ(rig.dialogs.organInfoRefusals.size(), 1u);
    EXPECT_EQ(rig.dialogs.organInfoRefusals[0], "A MACHINE ID number between 0 and 127 is required. ");
    EXPECT_EQ(rig.dialogs.organInfoMachineIdShown[0], "5");
    EXPECT_EQ(info.machineId, 127);
    EXPECT_EQ(FieldText(info.notepad), "Organo");
    std::vector<uint8_t> ids{0xF0, M, 0x2F, 0x5F, static_cast<uint8_t>(info.layoutId & 0x7F), 0x7F, 0xF7};
    std::vector<uint8_t> notepad{0xF0, M, 0x2F, 0x01, 0x11, 0x06, 'O', 0, 'r', 0, 'g', 0, 'a', 0, 'n', 0, 'o', 0, 0xF7};
    std::vector<uint8_t> expected = ids;
    expected.insert(expected.end(), notepad.begin(), notepad.end());
    EXPECT_EQ(rig.Sent(), expected);

    // An organ without IDs: the box is disabled and OK sends 7F 7F.
    info.layoutId = info.machineId = 255;
    rig.dialogs.organInfoAnswers = {{{"42"}, std::nullopt}};
    rig.console->OnCommand(cmd::kOrganInfo);
    std::vector<uint8_t> sent = rig.Sent();
    ASSERT_GE(sent.size(), 7u);
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 7), (std::vector<uint8_t>{0xF0, M, 0x2F, 0x5F, 0x7F, 0x7F, 0xF7}));

    // Closing without OK sends nothing.
    rig.dialogs.organInfoAnswers = {{{}, std::nullopt}};
    rig.console->OnCommand(cmd::kOrganInfo);
    EXPECT_TRUE(rig.Sent().empty());
}

}  // namespace
}  // namespace harmovel::test

namespace harmovel::test {
namespace {

// The device hangs up under the open port: its adapter pulled, the organ switched off.
class ConsoleHangUp : public ::testing::Test {
protected:
    // The status line shows the text over its two lines, broken at a blank.
    std::string StatusShown() {
        return rig.main().StatusCaption().GetText() + " " + rig.main().StatusValue().GetText();
    }
    // Notices shown since the start of the test that say the port was disconnected.
    int DisconnectNotices() const {
        int n = 0;
        for (const auto& m : rig.host.messages)
            if (m.kind == platform::MessageKind::kNotice && m.text.find("The organ's port was disconnected") == 0) ++n;
        return n;
    }
    // Unlinked and the console the user's again.
    void ExpectUnlinked() {
        EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
        EXPECT_FALSE(rig.console->link().linked());
        EXPECT_FALSE(rig.console->link().hasOrgan());
        EXPECT_EQ(rig.main().SectionSelectorCount(), 0);
        EXPECT_EQ(rig.console->stopsMapPage().GetStopTabCount(), 0);
        EXPECT_EQ(rig.console->title(), "Harmovel Organ Editor");
        EXPECT_EQ(rig.main().VoiceName().GetText(), "");
        EXPECT_FALSE(rig.console->linkTimerRunning());
        EXPECT_TRUE(rig.main().IsEnabled());
        EXPECT_TRUE(rig.console->stopsMapPage().IsEnabled());
        EXPECT_TRUE(rig.host.menuBarEnables.back());
        EXPECT_FALSE(rig.console->port().isOpen());
        EXPECT_EQ(StatusShown(), kPortDisconnectedText);
    }
    Rig rig;
};

TEST_F(ConsoleHangUp, ALinkedOrganThatHangsUpIsUnlinkedAndTheUserTold) {
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    rig.ports.device.hangUp("Input/output error");
    rig.Pump();
    ExpectUnlinked();
    ASSERT_EQ(DisconnectNotices(), 1);
    const std::string& notice = rig.host.messages.back().text;
    EXPECT_NE(notice.find("sim: Input/output error"), std::string::npos) << notice;
    // The status line fits its two labels.
    const gfx::BitmapFont* font = resources::PointFont(resources::kFaceEfx812, 12);
    for (const CTextLabel* label : {&rig.main().StatusCaption(), &rig.main().StatusValue()})
        EXPECT_LE(gfx::MeasureText(*font, label->GetText()), label->GetWidth()) << label->GetText();
    // Nothing comes late: no time-out, no second notice.
    rig.host.AdvanceTime(2 * CConsole::kLinkTimeoutMs);
    EXPECT_EQ(StatusShown(), kPortDisconnectedText);
    EXPECT_EQ(DisconnectNotices(), 1);

    // The adapter is back: switching the link on opens the port again and links.
    const int opens = rig.ports.device.openCount;
    rig.Link();
    EXPECT_EQ(rig.ports.device.openCount, opens + 1);
    EXPECT_TRUE(rig.console->port().isOpen());
    EXPECT_TRUE(rig.console->link().linked());
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Successful!!!");

    // It hangs up again, and Configuration then opens the port the user picks, saying
    // nothing of a port that would not open: none failed.
    rig.ports.device.hangUp();
    rig.Pump();
    EXPECT_EQ(DisconnectNotices(), 2);
    rig.dialogs.configurationAnswers = {TestDialogHost::ConfigurationAnswer{0, false}};
    rig.console->OnCommand(cmd::kConfiguration);
    ASSERT_EQ(rig.dialogs.configurationFailureShown.size(), 1u);
    EXPECT_EQ(rig.dialogs.configurationFailureShown[0], "");
    EXPECT_TRUE(rig.console->port().isOpen());
    rig.Link();
    EXPECT_TRUE(rig.console->link().linked());
}

TEST_F(ConsoleHangUp, AHangUpDuringTheLinkAttemptEndsItAtOnce) {
    rig.main().LinkSwitch().SetValue(1);
    ASSERT_TRUE(rig.console->linkTimerRunning());
    rig.ports.device.setChunkSize(200);
    rig.ports.device.pumpOnce();   // the identity and the start of the description
    rig.ports.device.hangUp();
    rig.Pump();
    ExpectUnlinked();
    EXPECT_EQ(DisconnectNotices(), 1);
    rig.host.AdvanceTime(CConsole::kLinkTimeoutMs);
    EXPECT_EQ(StatusShown(), kPortDisconnectedText) << "a late time-out";
}

TEST_F(ConsoleHangUp, AnIdlePortThatHangsUpIsToldAndOpenedAgainByTheLinkSwitch) {
    ASSERT_TRUE(rig.console->port().isOpen());
    rig.ports.device.hangUp();
    rig.Pump();
    ExpectUnlinked();
    EXPECT_EQ(DisconnectNotices(), 1);
    rig.Link();
    EXPECT_TRUE(rig.console->link().linked());
}

// The line goes while the wait box waits for the organ to store: the wait ends with the link,
// and the user hears of the port, not of an organ that did not answer.
TEST_F(ConsoleHangUp, AStoreWaitingForTheOrganEndsWithTheLink) {
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    rig.ports.device.hangUp();
    const int64_t started = rig.host.Now();
    rig.console->OnCommand(cmd::kStoreToOrgan);
    ExpectUnlinked();
    EXPECT_EQ(rig.dialogs.waitCloses, 1);
    EXPECT_LT(rig.host.Now() - started, CMaintenance::Timeouts{}.storeMs);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(DisconnectNotices(), 1);
}

// The adapter is still away when the user switches the link on: the attempt runs into the
// time-out as with a silent organ, and Configuration then says why the port would not open.
TEST_F(ConsoleHangUp, ALinkWhileTheDeviceIsStillGoneEndsWithTheTimeOut) {
    rig.ports.device.hangUp();
    rig.Pump();
    rig.ports.device.failOpen = true;
    rig.Link();
    EXPECT_FALSE(rig.console->port().isOpen());
    rig.host.AdvanceTime(CConsole::kLinkTimeoutMs);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "Please, connect RS-232 ");
    EXPECT_TRUE(rig.main().IsEnabled());
    rig.ports.device.failOpen = false;
    rig.dialogs.configurationAnswers = {TestDialogHost::ConfigurationAnswer{0, false}};
    rig.console->OnCommand(cmd::kConfiguration);
    ASSERT_EQ(rig.dialogs.configurationFailureShown.size(), 1u);
    EXPECT_EQ(rig.dialogs.configurationFailureShown[0], "sim could not be opened: No such file or directory.\nsim: No such file or directory");
    EXPECT_TRUE(rig.console->port().isOpen());
}

}  // namespace
}  // namespace harmovel::test
