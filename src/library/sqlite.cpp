/*
 * Wraps SQLite's C handles so that each has one owner, and turns result codes into return values
 * plus a stored reason. A Database opens the connection and prepares statements; a Statement takes
 * its bound values, is stepped, and its columns are read while a row is current. A statement
 * reports step failures through the Database object it came from, so that object must stay in
 * place while the statement is stepped. Binding failures are held in the statement itself and
 * surface at the next step.
 */
#include "library/sqlite.h"

#include <cctype>

#include <sqlite3.h>

#include <utility>

namespace harmovel::library {

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

// The source is left with a null handle, so its destructor does not finalize the statement a
// second time.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), failed_(other.failed_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        failed_ = other.failed_;
    }
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // An empty text is still a text, not NULL.
    const char* data = text.empty() ? "" : text.data();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so the caller's text
    // may be a temporary. The length is passed, so the view needs no terminator.
    if (stmt_ && sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = true;
    return *this;
}

Statement& Statement::Bind(int index, std::span<const uint8_t> blob) {
    // An empty blob is still a blob, not NULL.
    static const uint8_t kNothing = 0;
    const void* data = blob.empty() ? &kNothing : blob.data();
    if (stmt_ && sqlite3_bind_blob(stmt_, index, data, static_cast<int>(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = true;
    return *this;
}

void Statement::Reset() {
    if (!stmt_) return;
    // Resetting alone keeps the old values bound. Clearing them as well means a parameter not
    // bound again is NULL rather than left over from the previous run.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
}

bool Statement::Step() {
    // A statement that did not prepare or whose binding failed is not run, so a write cannot go
    // through with a parameter missing. The failure stays until Reset().
    if (!stmt_ || failed_) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        db_->NoteFailure(rc);
    }
    return false;
}

bool Statement::Run() {
    // Rows are passed over: this suits statements run for their effect.
    while (Step()) {
    }
    return !failed_;
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
    // The text is fetched before its length because fetching may convert the value, and the length
    // must be that of the converted text. NULL reads as an empty string.
    const auto* text = sqlite3_column_text(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(n)) : std::string();
}

std::vector<uint8_t> Statement::Blob(int column) const {
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both read as an
    // empty vector.
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return data ? std::vector<uint8_t>(data, data + n) : std::vector<uint8_t>();
}

Database::~Database() { Close(); }

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), error_(std::move(other.error_)), errorCode_(other.errorCode_) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
        error_ = std::move(other.error_);
        errorCode_ = other.errorCode_;
    }
    return *this;
}

namespace {

// The file's name as a URI ("file:" and the path with every byte but the unreserved ones
// percent-encoded), so no character of the path can be read as a query parameter.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // Two hex digits per byte, high half first: '?' is 0x3F and becomes "%3F". The loop
            // variable is unsigned so that bytes above 127 index kHex correctly and are valid for
            // isalnum.
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

}  // namespace

bool Database::Open(const std::string& path, Mode mode) {
    Close();
    int rc = SQLITE_OK;
    if (mode == Mode::kReadOnlyUnchanging) {
        // With immutable=1 SQLite takes no locks and does not look for changes, so this mode is
        // only for a file that nobody writes meanwhile.
        const std::string uri = FileUri(path) + "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        const int flags = mode == Mode::kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    }
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; the message is read from
        // it before Close() releases it.
        NoteFailure(rc);
        Close();
        return false;
    }
    // From here errorCode() can hold an extended code, whose low byte is the primary one: 267 is
    // 256 + 11, a kind of SQLITE_CORRUPT (11).
    sqlite3_extended_result_codes(db_, 1);
    return true;
}

void Database::Close() {
    // The v2 close accepts statements that are still alive: the connection is released once the
    // last of them is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

Statement Database::Prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    if (!db_) {
        error_ = "the library is not open";
        return {};
    }
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        NoteFailure(rc);
        if (stmt) sqlite3_finalize(stmt);
        return Statement(this, nullptr);
    }
    return Statement(this, stmt);
}

bool Database::Exec(const char* sql) {
    if (!db_) return false;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) NoteFailure(rc);
    return rc == SQLITE_OK;
}

std::optional<int64_t> Database::QueryInt(const char* sql) {
    Statement s = Prepare(sql);
    // No row and a failed query both give nothing; a NULL in the first column gives 0.
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

std::optional<std::string> Database::QueryText(const char* sql) {
    Statement s = Prepare(sql);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

int64_t Database::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

void Database::SetBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void Database::NoteFailure(int code) {
    errorCode_ = code;
    const char* message = db_ ? sqlite3_errmsg(db_) : nullptr;
    // The connection's message describes its latest call, so it is used only when its code matches
    // the failure noted; otherwise SQLite's general text for the code stands in.
    error_ = message && code != SQLITE_OK && sqlite3_errcode(db_) == code ? message : sqlite3_errstr(code);
}

}  // namespace harmovel::library
