#pragma once
// A small owner of SQLite's C interface: one connection, and statements that are prepared once
// from a fixed text and take every value through a bound parameter (never text pasted into the
// statement). Failures are values: a call that fails returns false or nothing and leaves the
// reason in `error()`.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace harmovel::library {

class Database;

class Statement {
  public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }

    // Parameters are numbered from 1, as SQLite numbers them.
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::span<const uint8_t> blob);

    // Makes the statement ready to run again with new parameters.
    void Reset();
    // One step: true while a row is there to read; false when done or failed (failed() tells).
    bool Step();
    // Runs the statement to its end; true when it succeeded.
    bool Run();
    bool failed() const { return failed_; }

    int64_t Int(int column) const;
    std::string Text(int column) const;
    std::vector<uint8_t> Blob(int column) const;

  private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

class Database {
  public:
    // kReadOnlyUnchanging reads a file nobody can change (one in a folder that cannot be
    // written), without the shared-memory file a write-ahead log needs beside it.
    enum class Mode { kReadWrite, kReadOnly, kReadOnlyUnchanging };

    Database() = default;
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (kReadWrite creates it when missing) the file at `path`; false with error() set.
    bool Open(const std::string& path, Mode mode);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    // A statement of this fixed text; one that does not prepare is not ok() and error() says why.
    Statement Prepare(std::string_view sql);
    // Runs fixed statements that take no parameters (the schema, pragmas, transactions).
    bool Exec(const char* sql);
    // The first column of the first row of a fixed query that takes no parameters.
    std::optional<int64_t> QueryInt(const char* sql);
    std::optional<std::string> QueryText(const char* sql);

    int64_t lastInsertId() const;
    int changes() const;
    // How long a statement waits for another program's lock before it fails as busy.
    void SetBusyTimeout(int milliseconds);

    const std::string& error() const { return error_; }
    // The SQLite result code of the last failure (SQLITE_CORRUPT, SQLITE_FULL...).
    int errorCode() const { return errorCode_; }

  private:
    friend class Statement;
    void NoteFailure(int code);

    sqlite3* db_ = nullptr;
    std::string error_;
    int errorCode_ = 0;
};

}  // namespace harmovel::library
