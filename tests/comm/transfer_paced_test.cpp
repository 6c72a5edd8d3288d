// Raw SysEx and configuration uploads, which keep the pace the organ absorbs without handshakes,
// and a whole memory area that goes back to the organ it came from.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/setup_params.h"
#include "transfer_rig.h"

namespace harmovel::test {
namespace {

// Raw SysEx data: whole messages of the organ's firmware loader.
Bytes Firmware(size_t messages) {
    // Each message comes to 46 bytes: F0, three fixed bytes, a counter, 40 data bytes and F7.
    // Seven of them make 322 bytes and twenty make 920.
    Bytes out;
    for (size_t i = 0; i < messages; ++i) {
        out.insert(out.end(), {0xF0, 0x00, 0x20, 0x33, static_cast<uint8_t>(i & 0x7F)});
        // The mask keeps the data below 0x80, so F0 and F7 are the only status bytes and a
        // receiver can find the message borders.
        for (uint8_t b : Pattern(40, static_cast<uint32_t>(i))) out.push_back(b & 0x7F);
        out.push_back(0xF7);
    }
    return out;
}

TEST(RawUpload, OneHundredAndTwentyEightBytesEveryThreeHundredMilliseconds) {
    TransferRig rig;
    const Bytes data = Firmware(7);  // 322 bytes: 128 + 128 + 66
    ASSERT_EQ(data.size(), 322u);
    std::vector<std::pair<int64_t, size_t>> chunks;
    rig.host.modalPump = [&] {
        if (!rig.device.written().empty()) {
            chunks.emplace_back(rig.host.Now(), rig.device.written().size());
            rig.device.clearWritten();
        }
        rig.device.pump();
    };
    ASSERT_EQ(rig.engine.RunRawUpload(data), TransferResult::kDone);
    EXPECT_EQ(chunks, (std::vector<std::pair<int64_t, size_t>>{{0, 128}, {300, 128}, {600, 66}}));
    EXPECT_EQ(rig.host.Now(), 900) << "done one tick after the last chunk";
    EXPECT_EQ(rig.view.Of("range").at(0).b, 322);
    std::vector<int> positions;
    for (const auto& e : rig.view.Of("position")) positions.push_back(e.a);
    EXPECT_EQ(positions, (std::vector<int>{0, 128, 256, 322}));
    EXPECT_EQ(rig.view.timeLeft, (std::vector<int>{900, 600, 300}));
    EXPECT_EQ(rig.view.Of("open").at(0).text, " Uploading firmware...");
    // The organ heard the messages as they were, and nothing of them was a File Dump.
    size_t sysex = 0;
    for (const auto& m : rig.organ.received) sysex += m.size();
    EXPECT_EQ(sysex, data.size());
    EXPECT_TRUE(rig.organ.fileDump().filesReceived.empty());
}

TEST(RawUpload, ClosingTheBoxStopsTheChunks) {
    TransferRig rig;
    // At 450 ms the chunks of 0 and 300 ms are out and the one of 600 ms is not, hence the 256
    // bytes expected below.
    rig.host.StartTimer(450, platform::TimerKind::kOneShot, [&] { rig.engine.Cancel(); });
    EXPECT_EQ(rig.engine.RunRawUpload(Firmware(20)), TransferResult::kClosed);
    EXPECT_EQ(rig.engine.bytesDone(), 256u);
    EXPECT_EQ(rig.host.RunningTimers(), 0u);
    for (const Bytes& m : rig.Written()) EXPECT_FALSE(IsHandshake(m, kHandshakeCancel)) << "no File Dump to cancel";
}

// Sections with 3, 0 and 2 named voices; with free slots among them when `freeSlots`.
ConfigUpload SmallConfig(const TransferRig& rig, bool freeSlots = false) {
    // The rig must be linked already, because the organ model is dereferenced here. The sections
    // are copies, so cutting them down leaves the link's model as it was.
    const OrganModel& organ = *rig.link.organ();
    ConfigUpload c;
    c.options = GetModelLayout(organ.info.layoutIndex).options;
    for (size_t k = 0; k < 3; ++k) c.sections.push_back(organ.sections[k]);
    c.sections[0].voices.resize(3);
    c.sections[1].voices.clear();
    c.sections[2].voices = {organ.sections[2].voices[0], organ.sections[2].voices[1]};
    if (freeSlots) {
        c.sections[1].voices.assign(2, VoiceEntry{});
        // Two named voices between free slots: with the three of the first section the count stays
        // at five, so both variants must show the same range.
        c.sections[2].voices = {VoiceEntry{}, organ.sections[2].voices[0], VoiceEntry{}, organ.sections[2].voices[1]};
    }
    return c;
}

TEST(ConfigUpload, OneVoiceEverySecondTickThenTheSetupThenFourTicksThenTheRelink) {
    struct Case {
        int tickMs;
        bool freeSlots;
        std::vector<int64_t> voiceTimes;
        int64_t end;
    } cases[] = {
        {600, false, {600, 1800, 3000, 5400, 6600}, 12000},
        // The search for the next named voice crosses free slots and empty sections in one tick.
        {600, true, {600, 1800, 3000, 4800, 6000}, 11400},
        // The pace is the limits': the same table at a test's pace.
        {50, false, {50, 150, 250, 450, 550}, 1000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.tickMs << " ms, free slots " << k.freeSlots);
        TransferLimits limits;
        limits.configTickMs = k.tickMs;
        TransferRig rig(ModelConfig(0x61, 0x00), limits);
        rig.Link();
        const ConfigUpload c = SmallConfig(rig, k.freeSlots);
        rig.Written();
        ASSERT_EQ(rig.engine.RunConfigUpload(c), TransferResult::kDone);
        std::vector<int64_t> voiceTimes;
        for (const auto& e : rig.view.Of("position"))
            if (e.a > 0) voiceTimes.push_back(e.at);
        EXPECT_EQ(voiceTimes, k.voiceTimes);
        EXPECT_EQ(rig.view.Of("range").at(0).b, 5);
        ASSERT_EQ(rig.view.relinks, 1);
        EXPECT_EQ(rig.view.Of("relink").at(0).at, k.end);
        EXPECT_EQ(rig.view.Of("close").at(0).at, k.end);
        EXPECT_EQ(rig.view.timeLeft.front(), k.end) << "known from the start: the pace is fixed";
        EXPECT_EQ(rig.view.timeLeft.back(), k.tickMs);
        for (size_t i = 1; i < rig.view.timeLeft.size(); ++i)
            EXPECT_EQ(rig.view.timeLeft[i], rig.view.timeLeft[i - 1] - k.tickMs);
        // The setup goes out after the last voice, four ticks before the end.
        const auto written = rig.Written();
        size_t lastVoice = 0, firstSetup = 0;
        for (size_t i = 0; i < written.size(); ++i) {
            const Bytes& m = written[i];
            if (m.size() > 3 && (m[2] & 0xF0) == 0x20 && m[2] != 0x2F && !IsSectionCode(m[3])) lastVoice = i;
            if (!firstSetup && m.size() > 3 && m[2] == 0x2F && m[3] == 0x68) firstSetup = i;
        }
        EXPECT_GT(firstSetup, lastVoice);
    }
}

TEST(ConfigUpload, EachVoiceGoesOutInTheOrderOfItsType) {
    TransferRig rig;
    rig.Link();
    ConfigUpload c;
    c.options = GetModelLayout(rig.link.organ()->info.layoutIndex).options;
    c.sections.push_back(rig.link.organ()->sections[1]);
    VoiceEntry flue = MakeAnnouncedVoice(), reed = MakeAnnouncedVoice();
    for (VoiceEntry* v : {&flue, &reed}) {
        SetTextField(v->name, "v");
        v->channel = 3;
        v->voiceIdHigh = 1;
        v->voiceIdLow = 0x2A;
        // Curves and a key range of the voicer's, which the configuration knows.
        v->levelComp[3] = 70;
        v->pitchComp[60] = 60;
        v->keyRangeLow = 36;
    }
    reed.voiceType = 2;
    c.sections[0].voices = {flue, reed};
    rig.Written();
    ASSERT_EQ(rig.engine.RunConfigUpload(c), TransferResult::kDone);
    std::string flueCodes, reedCodes;
    int voice = -1;
    for (const Bytes& m : rig.Written()) {
        if (m.size() < 8 || m[2] != 0x23) continue;
        if (m[3] == '2') ++voice;
        (voice == 0 ? flueCodes : reedCodes).push_back(static_cast<char>(m[3]));
    }
    EXPECT_EQ(flueCodes, "21v45DE3768:9");
    EXPECT_EQ(reedCodes, "21v45D3768:9;>=<?0");
}

TEST(ConfigUpload, AVoiceRecordThatWouldBreakTheLineIsNotSent) {
    TransferRig rig;
    rig.Link();
    ConfigUpload c = SmallConfig(rig);
    c.sections[0].voices[0].channel = 15;      // 2F would address the organ as a whole
    c.sections[0].voices[1].volume = 0x80;     // a status byte inside a message
    rig.Written();
    // Unsendable records do not fail the upload: it runs to its end and reports success.
    ASSERT_EQ(rig.engine.RunConfigUpload(c), TransferResult::kDone);
    for (const Bytes& m : rig.Written()) {
        // The first and last bytes, F0 and F7, are left out of the check; everything between them
        // must be a data byte.
        for (size_t i = 1; i + 1 < m.size(); ++i) EXPECT_LT(m[i], 0x80);
        if (m.size() > 4 && m[2] == 0x2F) {
            EXPECT_TRUE(m[3] != '2' && m[3] != '1') << "no voice block as global";
        }
    }
}

TEST(ConfigUpload, ClosingTheBoxStopsWithoutTheRelink) {
    TransferRig rig;
    rig.Link();
    // 2000 ms lies between the second voice at 1800 and the third at 3000, so the box closes in
    // mid-upload.
    rig.host.StartTimer(2000, platform::TimerKind::kOneShot, [&] { rig.engine.Cancel(); });
    EXPECT_EQ(rig.engine.RunConfigUpload(SmallConfig(rig)), TransferResult::kClosed);
    EXPECT_EQ(rig.view.relinks, 0);
    EXPECT_EQ(rig.host.RunningTimers(), 0u);
}

// The whole round: a configuration of this organ, edited, uploaded, and the organ linked again.
TEST(ConfigUpload, TheOrganTakesTheConfigurationAndDescribesItAtTheNextLink) {
    TransferRig rig(ModelConfig(0x60, 0x00));
    rig.Link();
    OrganModel edited = *rig.link.organ();
    for (auto& s : edited.sections)
        for (auto& v : s.voices) {
            if (v.isFree()) continue;
            v.volume = static_cast<uint8_t>(40 + v.stopNumber % 20);
            v.levelComp[10] = 70;
            v.pitchComp[71] = 60;
            v.attack = 7;
        }
    ConfigUpload c;
    c.options = GetModelLayout(edited.info.layoutIndex).options;
    c.sections = edited.sections;
    int n = 0;
    for (const SetupParameter& p : SetupParameters(c.options)) {
        const SetupLimits l = SetupValueLimits(p);
        c.setup[p] = l.min + (++n * 7) % (l.max - l.min + 1);
    }
    rig.host.modalBoundMs = 400000;
    ASSERT_EQ(rig.engine.RunConfigUpload(c), TransferResult::kDone);
    for (auto& [p, value] : c.setup) {
        EXPECT_EQ(rig.organ.setup.at(p), value) << "setting " << SetupParameterName(p);
    }
    // What the Link switch does once the box has closed.
    rig.link.ForgetOrgan();
    rig.Link();
    const OrganModel& after = *rig.link.organ();
    for (size_t k = 0; k < edited.sections.size(); ++k)
        for (size_t i = 0; i < edited.sections[k].voices.size(); ++i) {
            const VoiceEntry& want = edited.sections[k].voices[i];
            if (want.isFree()) continue;
            const VoiceEntry& got = after.sections[k].voices[i];
            EXPECT_EQ(got.volume, want.volume);
            EXPECT_EQ(got.attack, 7);
            const VoiceEntry* organs = &rig.organ.findByStop(want.stopNumber)->entry;
            EXPECT_EQ(organs->levelComp[10], 70);
            EXPECT_EQ(organs->pitchComp[71], 60);
        }
    for (auto& [p, value] : c.setup) {
        ASSERT_TRUE(rig.seen.setupValues.count(p)) << "setting " << SetupParameterName(p);
        EXPECT_EQ(rig.seen.setupValues.at(p), value) << "setting " << SetupParameterName(p);
    }
}

// A voice's messages of a configuration upload, by code ('1', 'v', '0' ...), and its stop switch
// as 'S' (on) or 's' (off).
std::string VoiceMessages(const std::vector<Bytes>& written, const VoiceEntry& v) {
    std::string codes;
    for (const Bytes& m : written) {
        if (m.size() < 6 || m[0] != 0xF0) continue;
        if (m[2] == 0x20 + v.channel && m.size() >= 8 && m[4] == v.voiceIdHigh && m[5] == v.voiceIdLow)
            codes.push_back(static_cast<char>(m[3]));
        if ((m[2] == v.channel || m[2] == 0x40 + v.channel) && m[3] == v.voiceIdHigh && m[4] == v.voiceIdLow)
            codes.push_back(m[2] >= 0x40 ? 'S' : 's');
    }
    return codes;
}

TEST(ConfigUpload, WhatTheConfigurationDoesNotKnowStaysTheOrgansUnlessAResetIsAsked) {
    // Voices of the organ's, each with some of its curves and key range as announced (neutral,
    // the whole compass): those are not known.
    struct Case {
        const char* what;
        bool level, pitch, keyRange;  // known
        int voiceType;
        const char* sent;             // without a reset
    } cases[] = {
        {"everything known", true, true, true, 2, "21v45D3768:9;>=<?0S"},
        {"nothing known", false, false, false, 2, "v45D3768:9;>=<?S"},
        {"only the level curve known", true, false, false, 2, "1v45D3768:9;>=<?S"},
        {"only the pitch curve and the key range known", false, true, true, 1, "2v45D3768:9;>=<?0S"},
        {"a flue voice has no key range to know", true, true, false, 0, "21v45DE3768:9S"},
    };
    for (const auto& k : cases) {
        for (bool reset : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (reset ? ", reset" : ""));
            TransferRig rig;
            rig.Link();
            ConfigUpload c;
            c.options = GetModelLayout(rig.link.organ()->info.layoutIndex).options;
            c.sections.push_back(rig.link.organ()->sections[1]);
            VoiceEntry v = c.sections[0].voices.at(0);
            ASSERT_FALSE(v.isFree());
            v.voiceType = static_cast<uint8_t>(k.voiceType);
            v.active = 1;
            if (k.level) v.levelComp[5] = 70;
            if (k.pitch) v.pitchComp[7] = 58;
            if (k.keyRange) v.keyRangeUp = 90;
            c.sections[0].voices = {v};
            c.resetUnknown = reset;
            rig.Written();
            ASSERT_EQ(rig.engine.RunConfigUpload(c), TransferResult::kDone);
            const std::string all = k.voiceType == 0 ? "21v45DE3768:9S" : "21v45D3768:9;>=<?0S";
            EXPECT_EQ(VoiceMessages(rig.Written(), v), reset ? all : k.sent);
            const bool unknown = !k.level || !k.pitch || (k.voiceType != 0 && !k.keyRange);
            EXPECT_EQ(rig.engine.voicesLeftToOrgan(), !reset && unknown ? 1u : 0u);
        }
    }
}

TEST(ConfigUpload, ARestoreOfTheOrgansOwnBackupLeavesItsVoicingAsItWas) {
    TransferRig rig(ModelConfig(0x61, 0x00));
    rig.Link();
    // The backup, as a link saw the organ: curves neutral, key ranges the whole compass.
    const OrganModel backup = *rig.link.organ();
    std::vector<VoiceEntry> voiced;
    for (const auto& s : rig.organ.sections)
        for (const auto& v : s.voices) voiced.push_back(v.entry);
    ASSERT_TRUE(std::any_of(voiced.begin(), voiced.end(), [](const VoiceEntry& v) { return CurveKnown(v.levelComp); }))
        << "the organ has a voicing of its own";
    ConfigUpload c;
    c.options = GetModelLayout(backup.info.layoutIndex).options;
    c.sections = backup.sections;
    rig.host.modalBoundMs = 400000;
    ASSERT_EQ(rig.engine.RunConfigUpload(c), TransferResult::kDone);
    size_t named = 0, i = 0;
    for (const auto& s : backup.sections)
        for (const auto& v : s.voices) named += !v.isFree();
    EXPECT_EQ(rig.engine.voicesLeftToOrgan(), named);
    for (const auto& s : rig.organ.sections)
        for (const auto& v : s.voices) {
            const VoiceEntry& before = voiced[i++];
            EXPECT_TRUE(std::equal(std::begin(v.entry.levelComp), std::end(v.entry.levelComp), before.levelComp));
            EXPECT_TRUE(std::equal(std::begin(v.entry.pitchComp), std::end(v.entry.pitchComp), before.pitchComp));
            EXPECT_EQ(v.entry.keyRangeLow, before.keyRangeLow);
            EXPECT_EQ(v.entry.keyRangeUp, before.keyRangeUp);
        }
    // Asked for, the neutral curves and the whole compass go out.
    c.resetUnknown = true;
    ASSERT_EQ(rig.engine.RunConfigUpload(c), TransferResult::kDone);
    for (const auto& s : rig.organ.sections)
        for (const auto& v : s.voices) {
            EXPECT_FALSE(CurveKnown(v.entry.levelComp));
            EXPECT_FALSE(CurveKnown(v.entry.pitchComp));
            if (HasKeyRange(v.entry.voiceType)) {
                EXPECT_FALSE(KeyRangeKnown(v.entry));
            }
        }
}

TEST(ConfigUpload, StopsNotepadIdsAndTheMasterDelayGoOutToo) {
    TransferRig rig(ModelConfig(0x61, 0x00));
    rig.Link();
    OrganModel file = *rig.link.organ();
    ConfigUpload c;
    c.options = GetModelLayout(file.info.layoutIndex).options;
    ASSERT_TRUE(c.options.extOutAllDelay());
    // Two voices' stops swapped, every stop drawn the other way round, a new notepad and IDs.
    std::vector<VoiceEntry*> named;
    for (auto& s : file.sections)
        for (auto& v : s.voices)
            if (!v.isFree()) named.push_back(&v);
    ASSERT_GE(named.size(), 3u);
    std::swap(named[0]->stopNumber, named[2]->stopNumber);
    for (VoiceEntry* v : named) v->active ^= 1;
    SetTextField(file.info.notepad, "Restored notepad");
    file.info.layoutId = 17;
    file.info.machineId = 42;
    c.sections = file.sections;
    c.info = file.info;
    c.stopMoves = StopMovesFor(*rig.link.organ(), file.sections);
    EXPECT_EQ(c.stopMoves, (std::vector<StopMove>{{named[0]->stopNumber, named[2]->stopNumber}}));
    const SetupParameter masterDelay{SetupMessage::ExtOutDelay, 0};
    c.setup[masterDelay] = 1 - rig.organ.setup.at(masterDelay);
    rig.host.modalBoundMs = 400000;
    ASSERT_EQ(rig.engine.RunConfigUpload(c), TransferResult::kDone);
    EXPECT_EQ(rig.organ.setup.at(masterDelay), c.setup[masterDelay]);
    EXPECT_EQ(FieldText(rig.organ.info.notepad), "Restored notepad");
    EXPECT_EQ(rig.organ.info.layoutId, 17);
    EXPECT_EQ(rig.organ.info.machineId, 42);
    for (const VoiceEntry* v : named) {
        const sim::SimVoice* mine = rig.organ.findByAddress(v->channel, v->voiceIdHigh, v->voiceIdLow);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->entry.stopNumber, v->stopNumber);
        EXPECT_EQ(mine->entry.active, v->active);
    }
}

TEST(ConfigUpload, StopMovesFollowTheSwapsTheOrganMakes) {
    // Stops of three voices turned round (a cycle), one voice moved onto a stop without a voice.
    OrganModel organ;
    organ.sections.resize(1);
    auto voice = [](int id, int stop) {
        VoiceEntry v = MakeAnnouncedVoice();
        SetTextField(v.name, "v");
        v.voiceIdLow = static_cast<uint8_t>(id);
        v.stopNumber = static_cast<uint8_t>(stop);
        return v;
    };
    organ.sections[0].voices = {voice(1, 2), voice(2, 3), voice(3, 1), voice(4, 7)};
    std::vector<Section> file(1);
    file[0].voices = {voice(1, 1), voice(2, 2), voice(3, 3), voice(4, 9), voice(5, 4)};
    // Voice 1 onto stop 1 (voice 3 goes to 2), voice 2 onto 2 (voice 3 goes to 3), voice 4 onto
    // the free stop 9; voice 5 is not in the organ.
    EXPECT_EQ(StopMovesFor(organ, file), (std::vector<StopMove>{{1, 2}, {2, 3}, {9, 7}}));
    EXPECT_TRUE(StopMovesFor(organ, organ.sections).empty());
}

TEST(AreaDump, AMemoryAreaTakenFromTheOrganPutsItBackAsItWas) {
    TransferRig rig;
    rig.Link();
    ASSERT_EQ(rig.engine.RunDumpDownload("ALL"), TransferResult::kDone);
    const Bytes saved = rig.engine.receivedData();
    const int stop = rig.organ.sections[2].voices[0].entry.stopNumber;
    const uint8_t volume = rig.organ.findByStop(stop)->entry.volume;
    const int reverb = rig.organ.setup.at({SetupMessage::ReverbType});
    rig.organ.changeAtConsole(stop, 0x76, static_cast<uint8_t>(volume + 1));
    rig.organ.setup[{SetupMessage::ReverbType}] = (reverb + 1) % 8;
    rig.device.pump();

    ASSERT_EQ(rig.engine.RunDumpUpload(saved, "ALL", "organ.all", DumpUploadStart::kAskReady), TransferResult::kDone);
    EXPECT_EQ(rig.organ.findByStop(stop)->entry.volume, volume);
    EXPECT_EQ(rig.organ.setup.at({SetupMessage::ReverbType}), reverb);
    // The voices were asked for again at the end, so the link has the restored value too.
    EXPECT_EQ(rig.link.organ()->findByStop(stop)->volume, volume);

    Bytes damaged = saved;
    damaged[3] ^= 1;
    EXPECT_EQ(rig.engine.RunDumpUpload(damaged, "ALL", "organ.all", DumpUploadStart::kAskReady), TransferResult::kFailed);
    EXPECT_EQ(rig.view.organErrors, std::vector<int>{12});
}

}  // namespace
}  // namespace harmovel::test
