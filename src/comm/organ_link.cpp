/*
 * Keeps a model of the organ in step with what comes over the MIDI line and sends the user's
 * changes back. Received bytes go through an assembler whose handlers tell the tap, restart the
 * time-out where due and dispatch by message kind; a report is then parsed, written into model_
 * and passed to an observer. Linking runs from identity request and reply through organ code,
 * section reports and voice reports to the completion message, and sections or voices that come
 * before the section table exists are dropped. Built messages go out through Send. selected_
 * points into model_ and must not outlive its voices.
 */
#include "comm/organ_link.h"

#include <algorithm>
#include <cstring>

#include "comm/edit_message.h"
#include "comm/serial_port.h"
#include "model/format.h"
#include "model/layouts.h"
#include "model/setup_params.h"

namespace harmovel {

namespace {

// Model code of the identity reply (bytes 8 and 9) -> layout index.
struct ModelCode {
    uint8_t high, low, layout;
};
// Layouts 0 to 23 each appear once and no code repeats, so the lookups below have one answer in
// either direction: 60 00 gives layout 2, and layout 2 gives "6000".
constexpr ModelCode kModelCodes[] = {
    {0x60, 0x00, 2},  {0x61, 0x00, 3},  {0x61, 0x01, 4},  {0x62, 0x00, 0},  {0x63, 0x00, 1},
    {0x64, 0x00, 5},  {0x65, 0x00, 6},  {0x65, 0x01, 7},  {0x66, 0x00, 11}, {0x67, 0x00, 12},
    {0x67, 0x01, 13}, {0x68, 0x00, 17}, {0x69, 0x00, 18}, {0x69, 0x01, 19}, {0x6A, 0x00, 20},
    {0x6A, 0x03, 21}, {0x6B, 0x00, 23}, {0x6E, 0x00, 8},  {0x6F, 0x00, 9},  {0x6F, 0x01, 10},
    {0x70, 0x00, 14}, {0x71, 0x00, 15}, {0x71, 0x01, 16}, {0x72, 0x00, 22},
};

constexpr char kUnsupportedModel[] = "This organ model is not supported. \nPlease, contact service center.";

// Section numbers run 0..14: an organ has at most fifteen sections.
constexpr int kMaxSections = 15;

// The organ describing itself or reporting a change of its voices or settings.
bool IsOrganReport(MessageKind kind) {
    if (IsGlobalSetupKind(kind)) return true;
    switch (kind) {
        case MessageKind::kOrganCode:
        case MessageKind::kModelText:
        case MessageKind::kVersionText:
        case MessageKind::kReleaseText:
        case MessageKind::kNotepadText:
        case MessageKind::kSectionReport:
        case MessageKind::kVoiceReport:
        case MessageKind::kVoiceMenu:
        case MessageKind::kVoiceMenuItem:
        case MessageKind::kDescriptionComplete:
        case MessageKind::kStopOff:
        case MessageKind::kStopOn:
        case MessageKind::kVoiceMessage:
        case MessageKind::kSectionMessage: return true;
        default: return false;
    }
}

}  // namespace

std::optional<int> LayoutIndexForModel(uint8_t high, uint8_t low) {
    for (const auto& mc : kModelCodes)
        if (mc.high == high && mc.low == low) return mc.layout;
    return std::nullopt;
}

std::string ModelCodeText(int layoutIndex) {
    for (const auto& mc : kModelCodes)
        if (mc.layout == layoutIndex) return FormatText("%02X%02X", mc.high, mc.low);
    return "?";
}

// The identifier is cut to seven bits, as a MIDI data byte has to be. The handlers capture this,
// so the link must stay at its address for as long as it lives.
COrganLink::COrganLink(Writer writer, uint8_t manufacturerId)
    : writer_(std::move(writer)), manufacturerId_(manufacturerId & 0x7F) {
    assembler_.SetChannelHandler([this](std::span<const uint8_t> m) {
        if (tap_) tap_->OnLineMessage(LineDirection::kFromOrgan, m);
        OrganHeard(m);
        DispatchChannelMessage(m);
    });
    assembler_.SetSysExHandler([this](std::span<const uint8_t> m) {
        // The tap hears the message before the dispatch, so a log that takes names from the model
        // describes it with the organ as it was on arrival; an accepted identity reply, for one,
        // discards that model.
        if (tap_) tap_->OnLineMessage(LineDirection::kFromOrgan, m);
        OrganHeard(m);
        DispatchSysEx(m);
    });
    // Bytes from SendRaw can be pieces of a message, so a second assembler joins them for the tap,
    // in a buffer apart from what is being received.
    auto sent = [this](std::span<const uint8_t> m) {
        if (tap_) tap_->OnLineMessage(LineDirection::kToOrgan, m);
    };
    sentAssembler_.SetChannelHandler(sent);
    sentAssembler_.SetSysExHandler(sent);
}

// The timer's callback captures this and must not fire once the link is gone.
COrganLink::~COrganLink() { StopAttemptTimer(); }

void COrganLink::SetRequester(LinkRequester& requester, platform::Timers& timers, int timeoutMs) {
    requester_ = &requester;
    timers_ = &timers;
    attemptTimeoutMs_ = timeoutMs;
}

void COrganLink::RestartAttemptTimer() {
    if (!timers_) return;
    StopAttemptTimer();
    attemptTimer_ = timers_->StartTimer(attemptTimeoutMs_, platform::TimerKind::kOneShot, [this] {
        // The one-shot has fired, so its handle is cleared first: LinkTimedOut may start a new
        // attempt, and StopAttemptTimer would otherwise stop a timer that no longer runs.
        attemptTimer_ = 0;
        requester_->LinkTimedOut();
    });
}

void COrganLink::StopAttemptTimer() {
    if (attemptTimer_) timers_->StopTimer(attemptTimer_);
    attemptTimer_ = 0;
}

void COrganLink::OnSerialData(CSerialPort& port) {
    // Called again from inside a handler's message box: the outer call reads on afterwards.
    if (reading_) return;
    reading_ = true;
    uint8_t b;
    // One byte is read per turn, so a message is handled before the next byte is taken from the
    // port. OrganHeard sets bytesSinceMessage_ back to 0 for a message with a status byte, so the
    // count grows only while none comes.
    for (;;) {
        // Nobody waits for an answer, and the line only babbles: no use reading on.
        if (bytesSinceMessage_ > kNoiseBytes && !LinkWanted()) {
            bytesSinceMessage_ = 0;
            port.PauseReading();
            break;
        }
        if (port.Read(&b, 1) != 1) break;
        ++bytesReceived_;
        ++bytesSinceMessage_;
        assembler_.Feed(b);
    }
    reading_ = false;
}

void COrganLink::Feed(const uint8_t* data, size_t n) {
    bytesReceived_ += n;
    assembler_.Feed(data, n);
}

bool COrganLink::SendRaw(std::span<const uint8_t> bytes) {
    if (!writer_ || bytes.empty()) return false;
    // The result tells that the writer was called, not that it took all the bytes; bytesSent_
    // counts what it took. The tap gets just that part, by way of sentAssembler_, which reports a
    // message once it is complete.
    const size_t n = writer_(bytes.data(), bytes.size());
    bytesSent_ += n;
    if (tap_ && n > 0) sentAssembler_.Feed(bytes.first(n));
    return true;
}

bool COrganLink::Send(const Bytes& message) {
    // A record filled by the organ can hold what no message may carry (a stop number 0 sent
    // as stop index FF): such a message is not written rather than garbled on the line.
    if (!writer_ || !IsWellFormed(message)) return false;
    size_t n = writer_(message.data(), message.size());
    bytesSent_ += n;
    // What the writer did not take never reached the line.
    if (tap_ && n == message.size()) tap_->OnLineMessage(LineDirection::kToOrgan, message);
    return true;
}

// ---- Linking -------------------------------------------------------------------------------

void COrganLink::StartLink() {
    // The state is set before the request goes out, so an answer handled during the write already
    // counts as asked for. identityAsked_ is what lets OnIdentityReply refuse an unknown model.
    linked_ = false;
    identityAsked_ = true;
    identityAnswered_ = false;
    RestartAttemptTimer();
    SendIdentityRequest();
}

void COrganLink::EndLink() {
    ClearLinked();
    StopAttemptTimer();
}

void COrganLink::ClearLinked() {
    // The note must go off first: SilenceNote sends a note-off only while linked_ is true and
    // would otherwise just forget the note.
    SilenceNote();
    linked_ = false;
}

void COrganLink::SetSelectedVoice(VoiceEntry* v) {
    // Selecting the same voice again leaves its note sounding.
    if (v != selected_) SilenceNote();
    selected_ = v;
}

// At most one note sounds through this method. With 60 sounding, a request for 64 sends the
// note-off for 60 and then the note-on for 64; a repeated request for 60 on the same channel sends
// nothing and returns false. The old note is let go even when the new one cannot start because no
// voice is selected.
bool COrganLink::SoundNote(int note) {
    if (note < 0 || note > 127) return false;
    if (sounding_ && selected_ && sounding_->channel == selected_->channel && sounding_->note == note) return false;
    SilenceNote();
    if (!linked_ || !selected_) return false;
    // The channel is kept with the note, since the voice's channel can change while it sounds
    // (OnSetupReport does so for a split mode); the note-off must go to the channel that got the
    // note-on.
    const SoundingNote n{selected_->channel, static_cast<uint8_t>(note)};
    if (!Send(BuildNoteOn(n.channel, n.note))) return false;
    sounding_ = n;
    return true;
}

void COrganLink::SilenceNote() {
    if (!sounding_) return;
    const SoundingNote n = *sounding_;
    // Cleared before sending, so a call that comes back here during the write finds no note and
    // sends no second note-off.
    sounding_.reset();
    if (linked_) Send(BuildNoteOff(n.channel, n.note));
}

// While the organ describes itself the time-out counts silence, not the whole description: an
// organ that stops half-way ends the attempt the way an organ that never answered does. Data
// bytes without a status byte in front (the buffer wraps every 256) are no message: a line
// that only babbles is silence too.
void COrganLink::OrganHeard(std::span<const uint8_t> msg) {
    if (msg.empty() || msg[0] < 0x80) return;
    bytesSinceMessage_ = 0;
    // Only a running attempt has a time-out to restart.
    if (describing_ && attemptTimer_) RestartAttemptTimer();
}

void COrganLink::ForgetOrgan() {
    SilenceNote();
    describing_ = false;
    fromFile_ = false;
    bool had = model_.has_value();
    model_.reset();
    // selected_ pointed into the model just destroyed. The observer is called last, when model,
    // selection and menu are all empty, so what it reads back agrees.
    selected_ = nullptr;
    heldVoicing_.clear();
    voiceMenu_.clear();
    lastMenuColumn_ = 0;
    if (auto* d = observers_.description) {
        if (had) d->OrganForgotten();
        d->VoiceMenuChanged();
    }
}

void COrganLink::AdoptOrgan(OrganModel model) {
    // ForgetOrgan runs while linked_ still has its old value, so a note sounding on a linked organ
    // is ended on the line.
    ForgetOrgan();
    linked_ = false;
    model_ = std::move(model);
    fromFile_ = true;
    OrganModel& m = *model_;
    m.hasSectionTable = true;
    m.voiceCounters.assign(m.sections.size(), 0);
    OrganDescriptionObserver* d = observers_.description;
    if (!d) return;
    d->SectionsKnown(static_cast<int>(m.sections.size()), m.info.layoutIndex);
    for (size_t k = 0; k < m.sections.size(); ++k) {
        Section& s = m.sections[k];
        d->SectionNamed(static_cast<int>(k), FieldText(s.entry.name));
        // A file keeps free records too; only the named voices are shown.
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) d->VoiceDescribed(static_cast<int>(k), v);
    }
}

void COrganLink::RequestVoicesAgain() {
    if (!model_ || fromFile_ || !asksForVoicesAgain_) return;
    if (observers_.description) observers_.description->VoicesAskedAgain();
    // OnVoice builds each entry anew, so the curves and key ranges are put aside first. With the
    // counters back at 0 the coming reports fill each section from its first slot; without that
    // OnVoice would take a filled section as full and drop them.
    HoldVoicing();
    std::fill(model_->voiceCounters.begin(), model_->voiceCounters.end(), 0);
    SendOrganRequest(kRequestVoices);
}

void COrganLink::HoldVoicing() {
    heldVoicing_.clear();
    for (const Section& s : model_->sections)
        for (const VoiceEntry& v : s.voices) {
            if (v.isFree()) continue;
            HeldVoicing h{v.sectionNumber, v.voiceIdHigh, v.voiceIdLow, {}, {}, v.keyRangeLow, v.keyRangeUp};
            std::copy(std::begin(v.levelComp), std::end(v.levelComp), h.levelComp);
            std::copy(std::begin(v.pitchComp), std::end(v.pitchComp), h.pitchComp);
            heldVoicing_.push_back(h);
        }
}

void COrganLink::RestoreHeldVoicing(VoiceEntry& v) const {
    // The match is by section number and voice ID, not by slot or channel, so the voicing finds
    // its voice even if the order or the channels have changed. During a first description the
    // list is empty, because ForgetOrgan cleared it, and the voice stays as OnVoice built it.
    for (const HeldVoicing& h : heldVoicing_)
        if (h.sectionNumber == v.sectionNumber && h.voiceIdHigh == v.voiceIdHigh && h.voiceIdLow == v.voiceIdLow) {
            std::copy(std::begin(h.levelComp), std::end(h.levelComp), v.levelComp);
            std::copy(std::begin(h.pitchComp), std::end(h.pitchComp), v.pitchComp);
            v.keyRangeLow = h.keyRangeLow;
            v.keyRangeUp = h.keyRangeUp;
            return;
        }
}

void COrganLink::DispatchChannelMessage(std::span<const uint8_t> msg) {
    if (!selected_ || msg.size() < 3) return;
    // The high half of the status is the kind and the low half the channel: 92 3C 40 is note 60
    // down on channel index 2. A note-on with velocity 0 counts as a release, as MIDI defines, so
    // 92 3C 00 is up.
    uint8_t kind = msg[0] & 0xF0, ch = msg[0] & 0x0F;
    if ((kind != 0x80 && kind != 0x90) || ch != selected_->channel) return;
    bool manual = selected_->compass >= 72;
    bool down = kind == 0x90 && msg[2] != 0;
    if (observers_.playing) observers_.playing->NotePlayed(manual, msg[1], down);
}

void COrganLink::DispatchSysEx(std::span<const uint8_t> msg) {
    MessageKind kind = ClassifySysEx(msg, manufacturerId_);
    // A model adopted from a file must not be changed by an organ that happens to be on the line.
    // An identity reply is no organ report and still passes; once accepted it clears fromFile_
    // through ForgetOrgan, and the reports count again.
    if (fromFile_ && IsOrganReport(kind)) return;
    if (IsGlobalSetupKind(kind)) {
        OnSetupReport(kind, msg);
        return;
    }
    switch (kind) {
        case MessageKind::kIgnored: return;
        case MessageKind::kIdentityReply: OnIdentityReply(msg); return;
        case MessageKind::kOrganCode: OnOrganCode(msg); return;
        case MessageKind::kModelText:
        case MessageKind::kVersionText:
        case MessageKind::kReleaseText:
        case MessageKind::kNotepadText: OnText(msg); return;
        case MessageKind::kSectionReport: OnSection(msg); return;
        case MessageKind::kVoiceReport: OnVoice(msg); return;
        case MessageKind::kVoiceMenu: OnVoiceMenu(msg); return;
        case MessageKind::kVoiceMenuItem: OnVoiceMenuItem(msg); return;
        case MessageKind::kDescriptionComplete:
            if (model_) OnDescriptionComplete();
            return;
        case MessageKind::kStopOff:
        case MessageKind::kStopOn: OnStopSwitch(msg); return;
        case MessageKind::kVoiceMessage: OnVoiceMessage(msg); return;
        case MessageKind::kSectionMessage: OnSectionMessage(msg); return;
        default:
            // File Dump, handshakes, transfer status and maintenance results.
            if (other_) other_(kind, msg);
            return;
    }
}

void COrganLink::OnIdentityReply(std::span<const uint8_t> msg) {
    auto reply = ParseIdentityReply(msg);
    if (!reply) return;
    const auto layout = LayoutIndexForModel(reply->modelHigh, reply->modelLow);
    if (!LinkWanted()) {
        // The organ announced itself: the user's side may start a fresh attempt that it will
        // answer. A model the editor cannot work with starts nothing: the attempt could only
        // refuse it.
        if (layout) requester_->OrganAnnounced();
        return;
    }
    // Only the answer to the Identity Request refuses a model: unasked (while linked, or again
    // while the organ describes itself) such a reply changes nothing.
    if (!layout && !identityAsked_) return;
    // The organ answered: the time-out counts again from here. A reply that is not accepted
    // leaves it running, so the attempt ends with the time-out.
    if (attemptTimer_) RestartAttemptTimer();
    identityAnswered_ = true;
    if (reply->manufacturer != manufacturerId_ && reply->familyLow != 0x01 && reply->familyHigh != 0x00)
        return;
    // After this a further reply with an unknown model code is ignored until StartLink asks again.
    identityAsked_ = false;
    ForgetOrgan();
    if (!layout) {
        StopAttemptTimer();
        unsupportedModel_ = static_cast<uint16_t>(reply->modelHigh << 8 | reply->modelLow);
        if (observers_.state) observers_.state->LinkRefused(kUnsupportedModel);
        return;
    }
    model_.emplace();
    OrganInfo& info = model_->info;
    // Zero bytes leave the text fields empty until their reports come; the two IDs hold 255 until
    // a kIds report fills them.
    std::memset(&info, 0, sizeof info);
    info.layoutIndex = static_cast<uint8_t>(*layout);
    info.layoutId = 255;
    info.machineId = 255;
    // Set before the request goes out, so OrganHeard restarts the time-out from the organ's first
    // report on.
    describing_ = true;
    SendOrganRequest(kRequestDescribe);
}

void COrganLink::OnOrganCode(std::span<const uint8_t> msg) {
    if (!model_) return;
    auto report = ParseOrganCode(msg);
    if (!report) return;
    OrganInfo& info = model_->info;
    // Once the section table exists its size is the number of sections: a later report
    // changes the code bytes only, so the record never claims sections it does not hold.
    std::copy(report->code.begin(), report->code.end() - (model_->hasSectionTable ? 1 : 0), info.code);
    // The table is built once for each organ. Doing it again would destroy the voices already
    // reported and leave selected_ pointing at freed memory.
    if (model_->hasSectionTable) return;
    // Section numbers run 0..14 and the main page has fifteen section lists: more cannot exist.
    int count = std::min<int>(info.sectionCount(), kMaxSections);
    // The capped count is written back so that record and table agree: a reported 20 becomes 15 in
    // both.
    info.setSectionCount(static_cast<uint8_t>(count));
    model_->sections.assign(static_cast<size_t>(count), Section{});
    model_->voiceCounters.assign(static_cast<size_t>(count), 0);
    model_->sectionMap.reset();
    model_->hasSectionTable = true;
    if (observers_.description) observers_.description->SectionsKnown(count, info.layoutIndex);
}

void COrganLink::OnText(std::span<const uint8_t> msg) {
    if (!model_) return;
    auto report = ParseTextReport(msg);
    if (!report) return;
    OrganInfo& info = model_->info;
    // No observer is told of a text. OnDescriptionComplete reads model and version for the name on
    // display, so a text that comes later changes the record only.
    switch (report->which) {
        case 0x02: SetTextField(info.model, report->text); break;
        case 0x03: SetTextField(info.version, report->text); break;
        case 0x10: SetTextField(info.releaseText, report->text); break;
        case 0x11: SetTextField(info.notepad, report->text); break;
        default: break;
    }
}

void COrganLink::OnSection(std::span<const uint8_t> msg) {
    if (!model_ || !model_->hasSectionTable) return;
    OrganModel& m = *model_;
    // When as many sections are known as the organ declared, further section reports are dropped,
    // so voices already received survive. With three declared, a fourth report does nothing.
    if (m.sectionMap.count >= m.info.sectionCount()) return;
    auto report = ParseSectionReport(msg);
    if (!report) return;
    uint8_t k = m.sectionMap.add(report->number, m.info.sectionCount());
    if (k == 255 || k >= m.sections.size()) return;
    Section& s = m.sections[k];
    std::memset(&s.entry, 0, sizeof s.entry);
    s.entry.number = report->number;
    s.entry.voiceCount = report->voiceCount;
    SetTextField(s.entry.name, report->name);
    // The selected voice may live in the array being replaced.
    for (auto& v : s.voices)
        if (&v == selected_) SetSelectedVoice(nullptr);
    // The array gets its full size here and OnVoice only fills slots, so pointers to voices such
    // as selected_ stay valid while the reports come in.
    s.voices.assign(report->voiceCount, VoiceEntry{});
    m.voiceCounters[k] = 0;
    if (observers_.description) observers_.description->SectionNamed(k, FieldText(s.entry.name));
}

void COrganLink::OnVoice(std::span<const uint8_t> msg) {
    if (!model_ || !model_->hasSectionTable) return;
    OrganModel& m = *model_;
    auto report = ParseVoiceReport(msg);
    if (!report) return;
    uint8_t k = m.sectionMap.lookup(report->sectionNumber);
    if (k == 255 || k >= m.sections.size()) return;
    Section& s = m.sections[k];
    // The slot comes from the order of arrival, not from the report. With a voiceCount of 3 the
    // reports fill slots 0, 1 and 2 and a fourth is dropped, until RequestVoicesAgain sets the
    // counter back to 0.
    int& counter = m.voiceCounters[k];
    if (counter >= s.entry.voiceCount || counter >= static_cast<int>(s.voices.size())) return;
    VoiceEntry& v = s.voices[static_cast<size_t>(counter++)];
    uint8_t reserved[2] = {v.reserved[0], v.reserved[1]};
    // Starting from a fresh entry keeps values of the slot's former voice out of fields that this
    // report does not fill; the two reserved bytes are carried over.
    v = MakeAnnouncedVoice();
    v.reserved[0] = reserved[0];
    v.reserved[1] = reserved[1];
    v.sectionNumber = report->sectionNumber;
    v.channel = report->channel;
    v.voiceIdHigh = report->voiceIdHigh;
    v.voiceIdLow = report->voiceIdLow;
    v.stopNumber = report->stopNumber;
    v.active = report->active;
    v.voiceType = report->voiceType;
    v.compass = report->compass;
    SetTextField(v.name, report->name);
    // The voice type decides which field each parameter belongs to, so voiceType must be set by
    // now. The shorter of the two lists ends the loop, and fields without a parameter keep their
    // announced value.
    const auto& fields = VoiceReportFields(v.voiceType);
    for (size_t i = 0; i < fields.size() && i < report->parameters.size(); ++i)
        VoiceFieldRef(v, fields[i]) = report->parameters[i];
    // Comes after the fields, which it may overwrite, and before the observer, which then sees the
    // finished voice.
    RestoreHeldVoicing(v);
    if (observers_.description) observers_.description->VoiceDescribed(k, v);
}

void COrganLink::OnVoiceMenu(std::span<const uint8_t> msg) {
    if (!model_) return;
    auto report = ParseVoiceMenu(msg);
    if (!report) return;
    if (voiceMenu_.size() >= static_cast<size_t>(kVoiceMenuSubmenus)) return;
    VoiceSubmenu sub;
    char title[20];
    SetTextField(title, report->title);
    sub.title = FieldText(title);
    // A position past the end appends: with two submenus present, position 5 inserts at 2. Items
    // name their submenu by its place in this list, so a submenu must arrive before its items.
    size_t pos = std::min<size_t>(report->position, voiceMenu_.size());
    voiceMenu_.insert(voiceMenu_.begin() + static_cast<long>(pos), std::move(sub));
    if (observers_.description) observers_.description->VoiceMenuChanged();
}

void COrganLink::OnVoiceMenuItem(std::span<const uint8_t> msg) {
    if (!model_) return;
    auto report = ParseVoiceMenuItem(msg);
    if (!report || report->submenu >= voiceMenu_.size() || report->item >= kVoiceMenuItems) return;
    std::vector<VoiceMenuItem>& items = voiceMenu_[report->submenu].items;
    if (items.size() >= static_cast<size_t>(kVoiceMenuItems)) return;
    VoiceMenuItem item;
    item.command = kVoiceMenuCommandBase + kVoiceMenuItems * report->submenu + report->item;
    char text[20];
    SetTextField(text, report->text);
    item.text = FieldText(text);
    // Fifteen items make a column: items 0 to 14 are in column 0, and item 15, the first of column
    // 1, gets the break when it follows item 14. Item 16 then gets none. Column 0 never breaks, so
    // a new submenu that starts at item 0 needs no reset of lastMenuColumn_.
    int column = report->item / 15;
    item.columnBreak = column != lastMenuColumn_ && column != 0;
    lastMenuColumn_ = column;
    items.push_back(std::move(item));
    if (observers_.description) observers_.description->VoiceMenuChanged();
}

void COrganLink::OnDescriptionComplete() {
    // The link state is settled before the observers are called, so one that sends a note at once
    // is not turned away by the linked_ checks.
    linked_ = true;
    describing_ = false;
    StopAttemptTimer();
    const OrganInfo& info = model_->info;
    std::string organ = FieldText(info.model);
    if (info.model[0] && info.version[0]) organ += " - " + FieldText(info.version);
    if (observers_.described) observers_.described->OrganDescribed(*model_);
    if (observers_.state) observers_.state->Linked(OrganOnLineText(organ, lineName_));
}

// ---- Reports after the description ---------------------------------------------------------

void COrganLink::OnStopSwitch(std::span<const uint8_t> msg) {
    if (!model_) return;
    auto sw = ParseStopSwitch(msg);
    if (!sw) return;
    // The address is the channel plus both ID bytes; a switch for a voice that is not in the model
    // is dropped.
    VoiceEntry* v = model_->findByAddress(sw->channel, sw->voiceIdHigh, sw->voiceIdLow);
    if (!v) return;
    v->active = sw->on ? 1 : 0;
    if (observers_.voices) observers_.voices->StopSwitched(*v, sw->on);
}

void COrganLink::OnVoiceMessage(std::span<const uint8_t> msg) {
    if (!model_) return;
    auto vm = ParseVoiceMessage(msg);
    if (!vm) return;
    VoiceEntry* v = model_->findByAddress(vm->channel, vm->voiceIdHigh, vm->voiceIdLow);
    if (!v) return;
    VoiceObserver* o = observers_.voices;
    if (vm->code == kCodeKeyRange) {
        // Both limits are stored before either is announced, so an observer that reads the voice
        // sees the new pair.
        v->keyRangeLow = vm->low;
        v->keyRangeUp = vm->up;
        if (o) {
            o->VoiceValueChanged(*v, kKeyRangeLow, vm->low);
            o->VoiceValueChanged(*v, kKeyRangeUp, vm->up);
        }
        return;
    }
    if (vm->code == kCodeLevelComp || vm->code == kCodePitchComp) {
        uint8_t* curve = vm->code == kCodeLevelComp ? v->levelComp : v->pitchComp;
        // Columns outside 0..71 name nothing and are dropped.
        int first = vm->first - kFirstCompNote;
        // The block is clipped to the curve. Five values from column -2 give lo 0 and hi 3, and
        // columns 0 to 2 take values 2 to 4; five from column 70 give lo 70 and hi 72. A block
        // wholly outside leaves hi at or below lo, so nothing is written or announced.
        int lo = std::max(first, 0);
        int hi = std::min<int>(first + static_cast<int>(vm->values.size()), kCompColumns);
        for (int c = lo; c < hi; ++c) curve[c] = vm->values[static_cast<size_t>(c - first)];
        if (o && hi > lo)
            o->CurveChanged(*v, vm->code == kCodeLevelComp ? CompCurve::kLevel : CompCurve::kPitch, lo, hi - lo);
        return;
    }
    auto field = VoiceFieldOfCode(vm->code);
    if (!field) return;
    VoiceFieldRef(*v, *field) = vm->value;
    if (o) o->VoiceValueChanged(*v, *field, vm->value);
}

void COrganLink::OnSectionMessage(std::span<const uint8_t> msg) {
    if (!model_) return;
    auto sm = ParseSectionMessage(msg);
    if (!sm) return;
    uint8_t k = model_->sectionMap.lookup(sm->sectionNumber);
    if (k == 255) return;
    auto setting = SectionReportParameter(sm->code, k, model_->info.layoutIndex);
    if (setting) SetupReported(*setting, sm->value);
}

void COrganLink::OnSetupReport(MessageKind kind, std::span<const uint8_t> msg) {
    switch (kind) {
        case MessageKind::kExtOutVolume:
        case MessageKind::kExtOutEqBand:
        case MessageKind::kExtOutDelay:
        case MessageKind::kReverbType:
        case MessageKind::kIntAmpEqBand:
        case MessageKind::kAntiphonal:
            // These need no model: SetupReported stores the value if there is one and tells the
            // observer either way.
            if (auto r = ParseSettingMessage(kind, msg)) SetupReported(r->setting, r->value);
            return;
        case MessageKind::kSplitLine:
            if (!model_) return;
            if (auto r = ParseSplitLine(msg)) {
                bool l23 = model_->info.layoutIndex == 23;
                if (r->n <= (l23 ? 6 : 8) && observers_.playing)
                    observers_.playing->SplitLineChanged(r->n, ZoneLabelRow(r->n, l23));
            }
            return;
        case MessageKind::kSplitMode:
            if (!model_) return;
            if (auto r = ParseSplitMode(msg)) {
                // The message counts stops from 0 and the records from 1, so index 4 is stop 5.
                VoiceEntry* v = model_->findByStop(r->stopIndex + 1);
                if (!v) return;
                SetSplitModeByStop(v->stopNumber, r->mode);
                // In channel mode 1 the reported split mode is also the voice's channel; without
                // this update findByAddress and the senders would go on with the old one.
                if (splitChannelMode_ == 1) v->channel = r->mode;
            }
            return;
        case MessageKind::kSplitSettings:
            // Accepted and dropped: nothing the editor shows depends on it.
            return;
        case MessageKind::kSplitChannelMode:
            if (!model_) return;
            if (auto r = ParseSplitChannelMode(msg)) {
                // Stored before the voices are asked for again. A repeated report of the same mode
                // asks too, as the old value is not compared.
                splitChannelMode_ = r->mode;
                RequestVoicesAgain();
            }
            return;
        case MessageKind::kIds:
            if (!model_) return;
            if (auto r = ParseIds(msg)) {
                model_->info.layoutId = r->layoutId;
                model_->info.machineId = r->machineId;
            }
            return;
        default:
            return;
    }
}

void COrganLink::SetupReported(const SetupParameter& setting, int value) {
    if (model_) model_->setup[setting] = value;
    if (observers_.setup) observers_.setup->SetupValueChanged(setting, value);
}

// ---- Senders -------------------------------------------------------------------------------

bool COrganLink::SendIdentityRequest() { return Send(BuildIdentityRequest()); }

bool COrganLink::SendOrganRequest(uint8_t r) { return Send(BuildOrganRequest(manufacturerId_, r)); }

// The value is cut to one byte here, so callers keep it within 0..127: 300 would go out as 44.
bool COrganLink::SendVoiceParameter(char code, int value) {
    if (!selected_) return false;
    const VoiceEntry& v = *selected_;
    return Send(BuildVoiceParameter(manufacturerId_, v.channel, static_cast<uint8_t>(code), v.voiceIdHigh,
                                    v.voiceIdLow, static_cast<uint8_t>(value)));
}

bool COrganLink::SendKeyRange(int low, int up) {
    if (!selected_) return false;
    const VoiceEntry& v = *selected_;
    return Send(BuildKeyRange(manufacturerId_, v.channel, v.voiceIdHigh, v.voiceIdLow,
                              static_cast<uint8_t>(low), static_cast<uint8_t>(up)));
}

// values is the start of a whole curve, not of the block: both callers pass the full levelComp or
// pitchComp with firstColumn beside it.
bool COrganLink::SendCompBlock(char code, const uint8_t* values, int firstColumn, int count) {
    if (!selected_) return false;
    const VoiceEntry& v = *selected_;
    return Send(BuildCompBlock(manufacturerId_, v.channel, static_cast<uint8_t>(code), v.voiceIdHigh,
                               v.voiceIdLow, firstColumn, count, values));
}

bool COrganLink::SendLevelComp(int firstColumn, int count) {
    return selected_ && SendCompBlock('1', selected_->levelComp, firstColumn, count);
}

bool COrganLink::SendPitchComp(int firstColumn, int count) {
    return selected_ && SendCompBlock('2', selected_->pitchComp, firstColumn, count);
}

bool COrganLink::SendStopSwitch(bool on) {
    if (!selected_) return false;
    const VoiceEntry& v = *selected_;
    return Send(BuildStopSwitch(manufacturerId_, v.channel, v.voiceIdHigh, v.voiceIdLow, on));
}

// section is an index into the table; the message carries the organ's own number for that section,
// which can differ.
bool COrganLink::SendSectionParameter(int section, uint8_t code, int value) {
    if (!model_ || !model_->hasSectionTable || section < 0 ||
        section >= static_cast<int>(model_->sections.size()))
        return false;
    return Send(BuildSectionParameter(manufacturerId_, model_->sections[static_cast<size_t>(section)].entry.number,
                                      code, static_cast<uint8_t>(value)));
}

bool COrganLink::SendRanksDistance(int section, int value) {
    return SendSectionParameter(section, kCodeRanksDistance, value);
}
bool COrganLink::SendTremulantSpeed(int section, int value) {
    return SendSectionParameter(section, kCodeTremulantSpeed, value);
}
bool COrganLink::SendTremulantDepth(int section, int value) {
    return SendSectionParameter(section, kCodeTremulantDepth, value);
}

bool COrganLink::SendCaptureIdRequest() {
    if (!selected_) return false;
    // Stop numbers count from 1 here and from 0 on the line: stop 5 goes out as 4. A stop number 0
    // becomes FF, and Send refuses it.
    return Send(BuildCaptureIdRequest(manufacturerId_, static_cast<uint8_t>(selected_->stopNumber - 1)));
}

bool COrganLink::SendStoreRequest() {
    if (!selected_) return false;
    return Send(BuildStoreRequest(manufacturerId_));
}

bool COrganLink::SendEraseRequest(int g) { return Send(BuildEraseRequest(manufacturerId_, static_cast<uint8_t>(g))); }

bool COrganLink::SendNotepad() {
    if (!model_) return false;
    return Send(BuildNotepad(manufacturerId_, model_->info.notepad));
}

bool COrganLink::SendExtOutVolume(int output, int value) {
    if (!model_) return false;
    return Send(BuildExtOutVolume(manufacturerId_, static_cast<uint8_t>(output), static_cast<uint8_t>(value)));
}

bool COrganLink::SendExtOutEqBand(int output, int band, int value) {
    if (!model_) return false;
    return Send(BuildExtOutEqBand(manufacturerId_, static_cast<uint8_t>(output), static_cast<uint8_t>(band),
                                  static_cast<uint8_t>(value)));
}

bool COrganLink::SendExtOutDelay(int output, int value) {
    if (!model_) return false;
    return Send(BuildExtOutDelay(manufacturerId_, static_cast<uint8_t>(output), static_cast<uint8_t>(value)));
}

bool COrganLink::SendManualSorting(int f, int t, int s) {
    if (!model_) return false;
    return Send(BuildManualSorting(manufacturerId_, static_cast<uint8_t>(f), static_cast<uint8_t>(t),
                                   static_cast<uint8_t>(s)));
}

bool COrganLink::SendChangeVoice(int menu, int item) {
    if (!selected_) return false;
    return Send(BuildChangeVoice(manufacturerId_, selected_->stopNumber, static_cast<uint8_t>(menu),
                                 static_cast<uint8_t>(item)));
}

bool COrganLink::SendSplitMode(int k) {
    if (!selected_) return false;
    return Send(BuildSplitMode(manufacturerId_, static_cast<uint8_t>(selected_->stopNumber - 1),
                               static_cast<uint8_t>(k)));
}

bool COrganLink::SendFinishingStore(int location) {
    return model_ && Send(BuildFinishingStore(manufacturerId_, static_cast<uint8_t>(location)));
}
bool COrganLink::SendFinishingRecall(int location) {
    return model_ && Send(BuildFinishingRecall(manufacturerId_, static_cast<uint8_t>(location)));
}
bool COrganLink::SendFactoryStore() { return model_ && Send(BuildFactoryStore(manufacturerId_)); }
bool COrganLink::SendFactoryRecall() { return model_ && Send(BuildFactoryRecall(manufacturerId_)); }

bool COrganLink::SendIds() {
    return model_ && Send(BuildIds(manufacturerId_, model_->info.layoutId, model_->info.machineId));
}

bool COrganLink::SendReverbType(int value) {
    return model_ && Send(BuildReverbType(manufacturerId_, static_cast<uint8_t>(value)));
}
bool COrganLink::SendIntAmpEqBand(int band, int value) {
    return model_ &&
           Send(BuildIntAmpEqBand(manufacturerId_, static_cast<uint8_t>(band), static_cast<uint8_t>(value)));
}
bool COrganLink::SendAntiphonal(int value) {
    return model_ && Send(BuildAntiphonal(manufacturerId_, static_cast<uint8_t>(value)));
}

bool COrganLink::SendSetting(const SetupParameter& p, int value) {
    // Wrapped as an edit with one change, the value takes the same path as other edits. The
    // model's setup is not changed here.
    return SendEdit(Edit{{SetupValueChange{p, value, value}}});
}

bool COrganLink::SendEdit(const Edit& edit) {
    if (!model_) return false;
    bool sent = false;
    // An edit can need several messages. One that is refused does not stop the rest, and the
    // result is true if at least one was handed to the writer.
    for (const Bytes& message : Message(edit, manufacturerId_, *model_)) sent |= Send(message);
    return sent;
}

// Unlike SoundNote this does not record the note in sounding_, so SilenceNote will not end it: the
// caller has to send the matching note-off.
bool COrganLink::SendNoteOn(int note) {
    if (!selected_ || !linked_) return false;
    return Send(BuildNoteOn(selected_->channel, static_cast<uint8_t>(note)));
}
bool COrganLink::SendNoteOff(int note) {
    if (!selected_ || !linked_) return false;
    return Send(BuildNoteOff(selected_->channel, static_cast<uint8_t>(note)));
}

}  // namespace harmovel
