#include "files/edit_journal.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "files/file_io.h"
#include "files/sync_file.h"
#include "model/format.h"

namespace harmovel::files {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'H', 'V', 'E', 'D', 'J', 'R', 'N', '1'};
constexpr char kStateFolderName[] = "harmovel-organ-editor";
// A part longer than this is no part of ours: its length field is damaged.
constexpr uint32_t kMaxPartBytes = 1u << 20;
constexpr char kAsideFormat[] = "unsaved-edits.%s-%lld.journal";

// ---- little-endian fields ----------------------------------------------------------------------

class Writer {
  public:
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) {
        for (int i = 0; i < 2; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int v) { U32(static_cast<uint32_t>(v)); }
    void Text(const std::string& s) {
        U16(static_cast<uint16_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void Raw(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    std::vector<uint8_t>& bytes() { return out_; }

  private:
    std::vector<uint8_t> out_;
};

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}
    bool U8(uint8_t* v) {
        if (!Has(1)) return false;
        *v = in_[pos_++];
        return true;
    }
    bool U16(uint16_t* v) {
        uint64_t x = 0;
        if (!Number(2, &x)) return false;
        *v = static_cast<uint16_t>(x);
        return true;
    }
    bool U32(uint32_t* v) {
        uint64_t x = 0;
        if (!Number(4, &x)) return false;
        *v = static_cast<uint32_t>(x);
        return true;
    }
    bool U64(uint64_t* v) { return Number(8, v); }
    bool I32(int* v) {
        uint32_t x = 0;
        if (!U32(&x)) return false;
        *v = static_cast<int32_t>(x);
        return true;
    }
    bool Text(std::string* s) {
        uint16_t n = 0;
        if (!U16(&n) || !Has(n)) return false;
        s->assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return true;
    }
    bool Raw(size_t n, std::vector<uint8_t>* out) {
        if (!Has(n)) return false;
        out->assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_), in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return true;
    }
    bool done() const { return pos_ == in_.size(); }
    size_t left() const { return in_.size() - pos_; }

  private:
    bool Has(size_t n) const { return in_.size() - pos_ >= n; }
    bool Number(int n, uint64_t* v) {
        if (!Has(static_cast<size_t>(n))) return false;
        uint64_t x = 0;
        for (int i = 0; i < n; ++i) x |= uint64_t{in_[pos_ + static_cast<size_t>(i)]} << (8 * i);
        pos_ += static_cast<size_t>(n);
        *v = x;
        return true;
    }
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
};

uint32_t Checksum(std::span<const uint8_t> bytes) {
    uint32_t h = 2166136261u;
    for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
    return h;
}

// A part as it goes into the file: its length, its bytes, their checksum.
std::vector<uint8_t> Framed(std::span<const uint8_t> payload) {
    Writer w;
    w.U32(static_cast<uint32_t>(payload.size()));
    w.Raw(payload);
    w.U32(Checksum(payload));
    return std::move(w.bytes());
}

// ---- edits -------------------------------------------------------------------------------------

void PutAddress(Writer& w, const VoiceAddress& a) {
    w.U8(a.sectionNumber);
    w.U8(a.channel);
    w.U8(a.voiceIdHigh);
    w.U8(a.voiceIdLow);
}

bool GetAddress(Reader& r, VoiceAddress* a) {
    return r.U8(&a->sectionNumber) && r.U8(&a->channel) && r.U8(&a->voiceIdHigh) && r.U8(&a->voiceIdLow);
}

bool GetFlag(Reader& r, bool* v) {
    uint8_t b = 0;
    if (!r.U8(&b) || b > 1) return false;
    *v = b != 0;
    return true;
}

void Put(Writer& w, const VoiceValueChange& c) {
    PutAddress(w, c.voice);
    w.U8(c.field);
    w.U8(c.before);
    w.U8(c.after);
}
void Put(Writer& w, const KeyRangeChange& c) {
    PutAddress(w, c.voice);
    w.I32(c.before.low);
    w.I32(c.before.up);
    w.I32(c.after.low);
    w.I32(c.after.up);
}
void Put(Writer& w, const CurveChange& c) {
    PutAddress(w, c.voice);
    w.U8(static_cast<uint8_t>(c.curve));
    w.I32(c.firstColumn);
    w.U16(static_cast<uint16_t>(c.before.size()));
    w.Raw(c.before);
    w.U16(static_cast<uint16_t>(c.after.size()));
    w.Raw(c.after);
}
void Put(Writer& w, const StopSwitchChange& c) {
    PutAddress(w, c.voice);
    w.U8(c.before ? 1 : 0);
    w.U8(c.after ? 1 : 0);
}
void Put(Writer& w, const SetupValueChange& c) {
    w.U8(static_cast<uint8_t>(c.parameter.message));
    w.I32(c.parameter.output);
    w.I32(c.parameter.band);
    w.I32(c.parameter.section);
    w.I32(c.before);
    w.I32(c.after);
}
void Put(Writer& w, const NotepadChange& c) {
    w.Text(c.before);
    w.Text(c.after);
}
void Put(Writer& w, const IdsChange& c) {
    w.U8(c.layoutIdBefore);
    w.U8(c.machineIdBefore);
    w.U8(c.layoutIdAfter);
    w.U8(c.machineIdAfter);
}

bool Get(Reader& r, VoiceValueChange* c) {
    uint8_t field = 0;
    if (!GetAddress(r, &c->voice) || !r.U8(&field) || field > kKeyRangeUp) return false;
    c->field = static_cast<VoiceField>(field);
    return r.U8(&c->before) && r.U8(&c->after);
}
bool Get(Reader& r, KeyRangeChange* c) {
    return GetAddress(r, &c->voice) && r.I32(&c->before.low) && r.I32(&c->before.up) && r.I32(&c->after.low) &&
           r.I32(&c->after.up);
}
bool Get(Reader& r, CurveChange* c) {
    uint8_t curve = 0;
    uint16_t n = 0, m = 0;
    if (!GetAddress(r, &c->voice) || !r.U8(&curve) || curve > static_cast<uint8_t>(CompCurve::kPitch)) return false;
    c->curve = static_cast<CompCurve>(curve);
    if (!r.I32(&c->firstColumn) || c->firstColumn < 0) return false;
    if (!r.U16(&n) || !r.Raw(n, &c->before) || !r.U16(&m) || !r.Raw(m, &c->after)) return false;
    // Both sides cover the same columns.
    return n == m;
}
bool Get(Reader& r, StopSwitchChange* c) { return GetAddress(r, &c->voice) && GetFlag(r, &c->before) && GetFlag(r, &c->after); }
bool Get(Reader& r, SetupValueChange* c) {
    uint8_t message = 0;
    if (!r.U8(&message) || message == 0 || message > static_cast<uint8_t>(SetupMessage::ExtOutEqBand)) return false;
    c->parameter.message = static_cast<SetupMessage>(message);
    return r.I32(&c->parameter.output) && r.I32(&c->parameter.band) && r.I32(&c->parameter.section) &&
           r.I32(&c->before) && r.I32(&c->after);
}
bool Get(Reader& r, NotepadChange* c) { return r.Text(&c->before) && r.Text(&c->after); }
bool Get(Reader& r, IdsChange* c) {
    return r.U8(&c->layoutIdBefore) && r.U8(&c->machineIdBefore) && r.U8(&c->layoutIdAfter) && r.U8(&c->machineIdAfter);
}

// The change of kind `index` (its place in EditChange), read into `out`.
template <size_t I = 0>
bool GetChange(Reader& r, size_t index, EditChange* out) {
    if constexpr (I < std::variant_size_v<EditChange>) {
        if (index != I) return GetChange<I + 1>(r, index, out);
        std::variant_alternative_t<I, EditChange> c{};
        if (!Get(r, &c)) return false;
        *out = std::move(c);
        return true;
    } else {
        return false;
    }
}

}  // namespace

// ---- where ---------------------------------------------------------------------------------------

std::string RecoveryFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state && fs::path(state).is_absolute())
        return (fs::path(state) / kStateFolderName).string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "state" / kStateFolderName).string();
    return {};
}

std::string RecoveryJournalPath() {
    const std::string folder = RecoveryFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / kJournalFileName).string();
}

// ---- edits ---------------------------------------------------------------------------------------

std::vector<uint8_t> EncodeEdit(const Edit& edit) {
    Writer w;
    w.U16(static_cast<uint16_t>(edit.changes.size()));
    for (const EditChange& change : edit.changes) {
        w.U8(static_cast<uint8_t>(change.index()));
        std::visit([&](const auto& c) { Put(w, c); }, change);
    }
    return std::move(w.bytes());
}

std::optional<Edit> DecodeEdit(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    uint16_t count = 0;
    if (!r.U16(&count)) return std::nullopt;
    Edit edit;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        EditChange change;
        if (!r.U8(&kind) || !GetChange(r, kind, &change)) return std::nullopt;
        edit.changes.push_back(std::move(change));
    }
    if (!r.done()) return std::nullopt;
    return edit;
}

// ---- the file it belongs to ----------------------------------------------------------------------

uint64_t ContentHash(std::span<const uint8_t> bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

std::optional<JournalSubject> SubjectOf(const std::string& path) {
    Bytes bytes;
    if (ReadWholeFile(path, &bytes) != ReadStatus::kOk) return std::nullopt;
    return JournalSubject{path, bytes.size(), ContentHash(bytes)};
}

// ---- writing -------------------------------------------------------------------------------------

EditJournal::~EditJournal() { Close(); }

bool EditJournal::Start(const std::string& path, const JournalSubject& subject, int64_t unixTime) {
    Close();
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    path_ = path;
    edits_ = 0;
    Writer header;
    header.U64(static_cast<uint64_t>(unixTime));
    header.U64(subject.size);
    header.U64(subject.hash);
    header.Text(subject.path);
    std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
    const std::vector<uint8_t> framed = Framed(header.bytes());
    bytes.insert(bytes.end(), framed.begin(), framed.end());
    // The header goes to the disk at once: a journal without one could not be offered.
    if (!Write(bytes) || !PushToDisk()) {
        Remove();
        return false;
    }
    return true;
}

bool EditJournal::Append(const Edit& edit, int64_t unixTime) {
    if (file_ == nullptr) return false;
    Writer record;
    record.U64(static_cast<uint64_t>(unixTime));
    record.Raw(EncodeEdit(edit));
    if (!Write(Framed(record.bytes()))) {
        Close();
        return false;
    }
    ++edits_;
    pending_ = true;
    return true;
}

bool EditJournal::Sync() {
    if (file_ == nullptr || !pending_) return file_ != nullptr;
    return PushToDisk();
}

bool EditJournal::Write(std::span<const uint8_t> framed) {
    return std::fwrite(framed.data(), 1, framed.size(), file_) == framed.size() && std::fflush(file_) == 0;
}

bool EditJournal::PushToDisk() {
    pending_ = false;
    ++syncs_;
    return detail::SyncFile(file_);
}

void EditJournal::Close() {
    if (file_ == nullptr) return;
    if (pending_) PushToDisk();
    std::fclose(file_);
    file_ = nullptr;
}

void EditJournal::Remove() {
    Close();
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove(path_, ec);
    path_.clear();
    edits_ = 0;
}

// ---- reading -------------------------------------------------------------------------------------

namespace {

JournalContents ParseParts(std::span<const uint8_t> bytes) {
    JournalContents out;
    out.state = JournalContents::State::kDamaged;
    Reader r(bytes);
    std::vector<uint8_t> magic;
    if (!r.Raw(sizeof kMagic, &magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
        out.problem = "it is not a journal of this editor";
        return out;
    }
    // One part: nothing when it is cut short (`cut` then tells), or damaged (`problem` says).
    auto part = [&](std::vector<uint8_t>* payload, bool* cut) {
        *cut = false;
        uint32_t n = 0, sum = 0;
        if (!r.U32(&n)) {
            *cut = true;
            return false;
        }
        if (n > kMaxPartBytes) {
            out.problem = "a length in it is damaged";
            return false;
        }
        if (!r.Raw(n, payload) || !r.U32(&sum)) {
            *cut = true;
            return false;
        }
        if (Checksum(*payload) != sum) {
            out.problem = "a checksum in it does not match";
            return false;
        }
        return true;
    };
    std::vector<uint8_t> payload;
    bool cut = false;
    if (!part(&payload, &cut)) {
        if (cut) out.problem = "its header is cut short";
        return out;
    }
    Reader h(payload);
    uint64_t started = 0;
    if (!h.U64(&started) || !h.U64(&out.subject.size) || !h.U64(&out.subject.hash) || !h.Text(&out.subject.path) ||
        !h.done() || out.subject.path.empty()) {
        out.problem = "its header is damaged";
        return out;
    }
    out.startedAt = static_cast<int64_t>(started);
    out.lastEditAt = out.startedAt;
    while (r.left() > 0) {
        if (!part(&payload, &cut)) {
            // Only the last record can be cut short, by a crash while it was written.
            if (!cut) return out;
            out.tailCut = true;
            break;
        }
        Reader rec(payload);
        uint64_t when = 0;
        if (!rec.U64(&when)) {
            out.problem = "an edit in it is damaged";
            return out;
        }
        const size_t offset = sizeof when;
        std::optional<Edit> edit = DecodeEdit(std::span<const uint8_t>(payload).subspan(offset));
        if (!edit) {
            out.problem = "an edit in it is damaged";
            return out;
        }
        out.edits.push_back(std::move(*edit));
        out.lastEditAt = static_cast<int64_t>(when);
    }
    out.state = JournalContents::State::kReadable;
    return out;
}

}  // namespace

JournalContents ParseJournal(std::span<const uint8_t> bytes) {
    JournalContents out = ParseParts(bytes);
    // Nothing of a damaged journal is to be applied, not even the edits before the damage.
    if (out.state == JournalContents::State::kDamaged) out.edits.clear();
    return out;
}

JournalContents ReadJournal(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return {};
    Bytes bytes;
    if (ReadWholeFile(path, &bytes) != ReadStatus::kOk) {
        JournalContents out;
        out.state = JournalContents::State::kDamaged;
        out.problem = "it cannot be read";
        return out;
    }
    return ParseJournal(bytes);
}

std::string SetJournalAside(const std::string& path, const std::string& why, int64_t unixTime) {
    const fs::path from(path);
    const fs::path to = from.parent_path() / FormatText(kAsideFormat, why.c_str(), static_cast<long long>(unixTime));
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec ? std::string() : to.string();
}

}  // namespace harmovel::files
