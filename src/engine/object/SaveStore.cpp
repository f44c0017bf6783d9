#include "engine/object/SaveStore.h"

#include <sqlite3.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Marks files written by this store, so another program's database is not taken for ours.
constexpr int kApplicationId = 0x496b5356;
// Layout 1 kept bare values; layout 2 adds a checksum to each, and a table for values that failed it.
constexpr int kLayoutVersion = 2;
constexpr const char* kCreateTableV1 =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// No declared type on `value`: SQLite then keeps each value's own type (integer or real).
constexpr const char* kCreateTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value, checksum INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kCreateSetAside =
    "CREATE TABLE set_aside(key TEXT NOT NULL, value, checksum INTEGER, found TEXT NOT NULL)";
constexpr const char* kChecksumFunction = "entry_checksum";
// Another process holding the write lock (a second copy of the game, a tool) gets this long to finish.
constexpr int kBusyTimeoutMs = 250;

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Borrows a kept statement for one call and resets it afterwards, so no read lock outlives the call.
class Use {
 public:
  explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
  ~Use() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // A null pointer would bind SQL NULL rather than the empty key.
  sqlite3_bind_text64(statement, 1, key.data() != nullptr ? key.data() : "", key.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

std::string Describe(sqlite3* db, int code) {
  return std::string(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)) + " (code " +
         std::to_string(code) + ")";
}

// Why a file could not be used: damage to the file itself (move it aside), or something around it
// (permissions, missing disk, locks) that leaves the file as it is.
enum class Trouble { Damaged, Unavailable };
struct Failure {
  Trouble trouble;
  std::string reason;
};

Failure FailureOf(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
  return {damaged ? Trouble::Damaged : Trouble::Unavailable, Describe(db, code)};
}

std::optional<Failure> Execute(sqlite3* db, const char* sql) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return FailureOf(db, code);
  return std::nullopt;
}

// Runs a statement that yields one text/int cell (a pragma); nullopt cell with failure set on error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::optional<Failure>& failure) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code == SQLITE_OK) code = sqlite3_step(raw);
  if (code == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, 0);
    return std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  if (code != SQLITE_DONE && !failure) failure = FailureOf(db, code);
  return std::nullopt;
}

// The full check, not quick_check: only it sees keys stored out of their order, which a lookup would miss.
std::optional<Failure> IntegrityCheck(sqlite3* db) {
  std::optional<Failure> failure;
  const auto verdict = QueryText(db, "PRAGMA integrity_check(1)", failure);
  if (failure) return failure;
  if (verdict != "ok") return Failure{Trouble::Damaged, "integrity check: " + verdict.value_or("no answer")};
  return std::nullopt;
}

enum class Layout { Fresh, Unchecked, Ours };

// An empty database is fresh; otherwise it must carry our tag, version and table exactly.
std::variant<Layout, Failure> CheckLayout(sqlite3* db) {
  std::optional<Failure> failure;
  const auto objects = QueryText(db, "SELECT count(*) FROM sqlite_schema", failure);
  const auto applicationId = QueryText(db, "PRAGMA application_id", failure);
  const auto version = QueryText(db, "PRAGMA user_version", failure);
  const auto table =
      QueryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'entries'", failure);
  if (failure) return *failure;
  if (objects == "0" && applicationId == "0" && version == "0") return Layout::Fresh;
  if (applicationId != std::to_string(kApplicationId))
    return Failure{Trouble::Damaged, "not a save store (application id " + applicationId.value_or("?") + ")"};
  const bool unchecked = version == "1";
  if (!unchecked && version != std::to_string(kLayoutVersion))
    return Failure{Trouble::Damaged, "unknown store layout version " + version.value_or("?")};
  if (table != (unchecked ? kCreateTableV1 : kCreateTable))
    return Failure{Trouble::Damaged, "the entries table is missing or has another layout"};
  return unchecked ? Layout::Unchecked : Layout::Ours;
}

std::optional<Failure> RunScript(sqlite3* db, const std::string& statements) {
  auto failure = Execute(db, ("BEGIN IMMEDIATE; " + statements + " COMMIT;").c_str());
  if (failure && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return failure;
}

std::optional<Failure> CreateLayout(sqlite3* db) {
  return RunScript(db, std::string(kCreateTable) + "; " + kCreateSetAside +
                           "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                           "; PRAGMA user_version = " + std::to_string(kLayoutVersion) + ";");
}

// Layout 1 to 2 in one transaction: every value kept, each given its checksum.
std::optional<Failure> AddChecksums(sqlite3* db) {
  return RunScript(
      db, std::string("ALTER TABLE entries RENAME TO entries_unchecked; ") + kCreateTable +
              "; INSERT INTO entries(key, value, checksum) SELECT key, value, " + kChecksumFunction +
              "(key, value) FROM entries_unchecked; DROP TABLE entries_unchecked; " + kCreateSetAside +
              "; PRAGMA user_version = " + std::to_string(kLayoutVersion) + ";");
}

// A checksum of the key and the value as stored, type included, so a changed byte in either shows.
sqlite3_int64 Checksum(std::string_view key, sqlite3_value* value) {
  unsigned char cell[9] = {static_cast<unsigned char>(sqlite3_value_type(value))};
  if (cell[0] == SQLITE_INTEGER) {
    const sqlite3_int64 whole = sqlite3_value_int64(value);
    std::memcpy(cell + 1, &whole, sizeof whole);
  } else if (cell[0] == SQLITE_FLOAT) {
    const double real = sqlite3_value_double(value);
    std::memcpy(cell + 1, &real, sizeof real);
  }
  uLong sum = crc32(0L, reinterpret_cast<const Bytef*>(key.data()), static_cast<uInt>(key.size()));
  sum = crc32(sum, cell, sizeof cell);
  return static_cast<sqlite3_int64>(sum);
}

void ChecksumFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* key = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
  const int length = sqlite3_value_bytes(arguments[0]);
  sqlite3_result_int64(context,
                       Checksum({key != nullptr ? key : "", static_cast<size_t>(length)}, arguments[1]));
}

std::optional<Failure> AddChecksumFunction(sqlite3* db) {
  const int code = sqlite3_create_function_v2(db, kChecksumFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              nullptr, ChecksumFunction, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return FailureOf(db, code);
  return std::nullopt;
}

// A rollback journal with synchronous=EXTRA: each commit writes the main file and syncs it, and the
// journal's removal is synced too, before the write returns. Every acknowledged value is then in the main
// file itself, so no side file can take progress with it when it is lost or damaged (with write-ahead
// logging, committed values live in the -wal until a checkpoint). A store left in WAL mode by an earlier
// version is checkpointed into its main file by the switch.
std::optional<Failure> MakeDurable(sqlite3* db) {
  std::optional<Failure> failure;
  const auto mode = QueryText(db, "PRAGMA journal_mode = DELETE", failure);
  if (failure) return failure;
  if (mode != "delete")
    return Failure{Trouble::Unavailable,
                   "cannot switch to a rollback journal (mode " + mode.value_or("?") + ")"};
  return Execute(db, "PRAGMA synchronous = EXTRA");
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// Picks `<file>.damaged-<stamp>`, or `-1`, `-2`, ... after it, so an earlier damaged file is never replaced.
fs::path FreeDamagedName(const fs::path& file) {
  const fs::path base = WithSuffix(file, ".damaged-" + Timestamp());
  fs::path candidate = base;
  std::error_code error;
  for (int counter = 1; fs::exists(fs::symlink_status(candidate, error)); ++counter)
    candidate = WithSuffix(base, "-" + std::to_string(counter));
  return candidate;
}

// Moves the damaged file (and its log or journal, which belong to it) aside; the shared-memory index
// and empty logs (made by the attempt to read it) hold nothing and go. Returns the new path, or
// nullopt (logged) when the file could not be moved.
std::optional<fs::path> MoveAside(const fs::path& file) {
  const fs::path aside = FreeDamagedName(file);
  std::error_code error;
  fs::rename(file, aside, error);
  if (error) {
    Log::Error("save store: cannot move damaged " + file.string() + " to " + aside.string() + ": " +
               error.message());
    return std::nullopt;
  }
  for (const char* companion : {"-wal", "-journal"}) {
    const fs::path from = WithSuffix(file, companion);
    if (!fs::exists(fs::symlink_status(from, error))) continue;
    if (fs::file_size(from, error) == 0 && !error) {
      fs::remove(from, error);
      continue;
    }
    fs::rename(from, WithSuffix(aside, companion), error);
    if (error)
      Log::Error("save store: cannot move " + from.string() + " beside " + aside.string() + ": " +
                 error.message());
  }
  fs::remove(WithSuffix(file, "-shm"), error);
  return aside;
}

// Reads a stored cell as one of our values; text or blobs (written by some other tool) are ignored.
std::optional<SaveValue> ValueOf(sqlite3_stmt* statement, int column, std::string_view key,
                                 const fs::path& file) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, column);
      const sqlite3_int64 low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
      return static_cast<int>(value < low ? low : value > high ? high : value);
    }
    case SQLITE_FLOAT:
      return static_cast<float>(sqlite3_column_double(statement, column));
    case SQLITE_NULL:  // SQLite stores a NaN as NULL.
      return std::numeric_limits<float>::quiet_NaN();
    default:
      Log::Warning("save store " + file.string() + ": key '" + std::string(key) +
                   "' holds text, not a number; ignored");
      return std::nullopt;
  }
}

int TruncateToInt(float value, int defaultValue) {
  if (std::isnan(value)) return defaultValue;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

float ToFloat(const SaveValue& value) {
  if (const int* whole = std::get_if<int>(&value)) return static_cast<float>(*whole);
  return std::get<float>(value);
}

// One open database with its statements kept prepared.
class Store {
 public:
  struct Opened {
    std::unique_ptr<Store> store;
    Failure failure;
  };

  static Opened Connect(const fs::path& file, bool inMemory) {
    auto store = std::make_unique<Store>(file);
    if (auto failure = store->Start(inMemory)) return {nullptr, *failure};
    return {std::move(store), {}};
  }

  explicit Store(fs::path file) : file_(std::move(file)) {}

  const fs::path& File() const { return file_; }

  std::optional<SaveValue> Read(std::string_view key) {
    {
      Use use(get_.get());
      BindKey(*use, key);
      const int code = sqlite3_step(*use);
      if (code == SQLITE_ROW && Intact(*use, key)) return ValueOf(*use, 0, key, file_);
      if (code != SQLITE_ROW && code != SQLITE_DONE)
        ReportError("could not read key '" + std::string(key) + "'", code);
      if (code != SQLITE_ROW) return std::nullopt;
    }
    SetAside(key);
    return std::nullopt;
  }

  void Write(std::string_view key, const SaveValue& value) {
    Use use(set_.get());
    BindEntry(*use, key, value);
    Finish(*use, "could not save key '" + std::string(key) + "'");
  }

  bool WriteAll(std::span<const std::pair<std::string_view, SaveValue>> values) {
    if (auto failure = Execute(db_.get(), "BEGIN IMMEDIATE")) {
      ReportFailure("could not start a group of writes", *failure);
      return false;
    }
    for (const auto& [key, value] : values) {
      Use use(set_.get());
      BindEntry(*use, key, value);
      if (const int code = sqlite3_step(*use); code != SQLITE_DONE) {
        ReportError("could not save key '" + std::string(key) + "' (none of its group is saved)", code);
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    }
    if (auto failure = Execute(db_.get(), "COMMIT")) {
      ReportFailure("could not commit a group of writes (none of it is saved)", *failure);
      if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

  bool Has(std::string_view key) {
    {
      Use use(get_.get());
      BindKey(*use, key);
      const int code = sqlite3_step(*use);
      if (code == SQLITE_ROW && Intact(*use, key)) return true;
      if (code != SQLITE_ROW && code != SQLITE_DONE)
        ReportError("could not look up key '" + std::string(key) + "'", code);
      if (code != SQLITE_ROW) return false;
    }
    SetAside(key);
    return false;
  }

  void Delete(std::string_view key) {
    Use use(delete_.get());
    BindKey(*use, key);
    Finish(*use, "could not delete key '" + std::string(key) + "'");
  }

  void DeleteAll() {
    Use use(deleteAll_.get());
    Finish(*use, "could not delete all keys");
  }

  std::vector<std::pair<std::string, SaveValue>> All() {
    std::vector<std::pair<std::string, SaveValue>> entries;
    std::vector<std::string> changed;
    {
      Use use(all_.get());
      int code;
      while ((code = sqlite3_step(*use)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
        std::string key(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(*use, 0)));
        if (!Intact(*use, key, 1))
          changed.push_back(std::move(key));
        else if (auto value = ValueOf(*use, 1, key, file_))
          entries.emplace_back(std::move(key), *value);
      }
      if (code != SQLITE_DONE) ReportError("could not list keys", code);
    }
    for (const auto& key : changed) SetAside(key);
    return entries;
  }

 private:
  std::optional<Failure> Start(bool inMemory) {
    sqlite3* raw = nullptr;
    const std::string name = inMemory ? ":memory:" : file_.string();
    const int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (code != SQLITE_OK) return FailureOf(raw, code);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // The checks only read, and closing must not checkpoint a log into (or delete it beside) a file
    // found damaged: it is moved aside exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (auto failure = IntegrityCheck(raw)) return failure;
    const auto layout = CheckLayout(raw);
    if (const Failure* failure = std::get_if<Failure>(&layout)) return *failure;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (auto failure = AddChecksumFunction(raw)) return failure;
    if (!inMemory)
      if (auto failure = MakeDurable(raw)) return failure;
    if (std::get<Layout>(layout) == Layout::Fresh)
      if (auto failure = CreateLayout(raw)) return failure;
    if (std::get<Layout>(layout) == Layout::Unchecked)
      if (auto failure = AddChecksums(raw)) return failure;
    if (auto failure = PrepareAll()) return failure;
    All();  // values changed since the last run are reported and set aside now, not when first read
    return std::nullopt;
  }

  static void BindEntry(sqlite3_stmt* statement, std::string_view key, const SaveValue& value) {
    BindKey(statement, key);
    if (const int* whole = std::get_if<int>(&value))
      sqlite3_bind_int64(statement, 2, *whole);
    else
      sqlite3_bind_double(statement, 2, std::get<float>(value));
  }

  // The value in `column` (its checksum in the next) is as this store wrote it.
  static bool Intact(sqlite3_stmt* row, std::string_view key, int column = 0) {
    return sqlite3_column_type(row, column + 1) == SQLITE_INTEGER &&
           sqlite3_column_int64(row, column + 1) == Checksum(key, sqlite3_column_value(row, column));
  }

  // Moves a value that fails its checksum into set_aside, where it is kept but never read as progress.
  void SetAside(std::string_view key) {
    Log::Error("save store " + file_.string() + ": the value of key '" + std::string(key) +
               "' does not match its checksum (the file was changed outside the game); it is set aside and "
               "not used");
    if (auto failure = Execute(db_.get(), "BEGIN IMMEDIATE"))
      return ReportError("could not set aside key '" + std::string(key) + "'", SQLITE_ERROR);
    for (sqlite3_stmt* statement : {setAside_.get(), delete_.get()}) {
      Use use(statement);
      BindKey(*use, key);
      if (const int code = sqlite3_step(*use); code != SQLITE_DONE) {
        ReportError("could not set aside key '" + std::string(key) + "'", code);
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return;
      }
    }
    Execute(db_.get(), "COMMIT");
  }

  std::optional<Failure> PrepareAll() {
    const std::pair<Statement*, const char*> statements[] = {
        {&get_, "SELECT value, checksum FROM entries WHERE key = ?1"},
        {&set_,
         "INSERT INTO entries(key, value, checksum) VALUES(?1, ?2, entry_checksum(?1, ?2)) ON CONFLICT(key) "
         "DO UPDATE SET value = excluded.value, checksum = excluded.checksum"},
        {&setAside_,
         "INSERT INTO set_aside(key, value, checksum, found) SELECT key, value, checksum, datetime('now') "
         "FROM entries WHERE key = ?1"},
        {&delete_, "DELETE FROM entries WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM entries"},
        {&all_, "SELECT key, value, checksum FROM entries ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
      sqlite3_stmt* raw = nullptr;
      const int code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      statement->reset(raw);
      if (code != SQLITE_OK) return FailureOf(db_.get(), code);
    }
    return std::nullopt;
  }

  // Steps a one-shot write; on refusal SQLite has already undone the statement, the log says which.
  void Finish(sqlite3_stmt* statement, const std::string& what) {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return;
    ReportError(what, code);
    if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  void ReportFailure(const std::string& what, const Failure& failure) {
    Log::Error("save store " + (file_.empty() ? std::string("(in memory)") : file_.string()) + ": " + what + ": " +
               failure.reason);
  }

  void ReportError(const std::string& what, int code) {
    const std::string where = file_.empty() ? std::string("(in memory)") : file_.string();
    Log::Error("save store " + where + ": " + what + ": " + Describe(db_.get(), code));
  }

  fs::path file_;
  Connection db_;  // Declared before the statements, so they are finalized first.
  Statement get_, set_, setAside_, delete_, deleteAll_, all_;
};

std::unique_ptr<Store> OpenWithRecovery(const fs::path& file) {
  if (file.empty()) {
    Log::Error("save store: no file given to open; progress is kept in memory only");
    return nullptr;
  }
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  // SQLite takes an empty file for a new database, but a store this game made is never empty: something
  // cut it to nothing, and that is reported like any other damage.
  const bool emptied = fs::is_regular_file(file, error) && fs::file_size(file, error) == 0 && !error;
  auto opened = emptied ? Store::Opened{nullptr, {Trouble::Damaged, "the file is empty (0 bytes)"}}
                        : Store::Connect(file, false);
  if (!opened.store && opened.failure.trouble == Trouble::Damaged) {
    const auto aside = MoveAside(file);
    if (!aside) return nullptr;
    Log::Error("save store: " + file.string() + " could not be read (" + opened.failure.reason +
               "); moved it to " + aside->string() + " and started a fresh store");
    opened = Store::Connect(file, false);
  }
  if (!opened.store)
    Log::Error("save store: cannot open " + file.string() + " (" + opened.failure.reason +
               "); progress is kept in memory only");
  return std::move(opened.store);
}

struct Front {
  std::mutex mutex;
  std::unique_ptr<Store> store;
  bool onFile = false;
};

Front& TheFront() {
  static Front front;
  return front;
}

// Holds the front's lock for one call and gives its store, starting an in-memory one when none is open.
class Current {
 public:
  Current() : front_(TheFront()), lock_(front_.mutex) {
    if (front_.store) return;
    auto opened = Store::Connect({}, true);
    if (!opened.store)
      Log::Error("save store: cannot start an in-memory store (" + opened.failure.reason + ")");
    front_.store = std::move(opened.store);
  }
  explicit operator bool() const { return front_.store != nullptr; }
  Store* operator->() const { return front_.store.get(); }

 private:
  Front& front_;
  std::lock_guard<std::mutex> lock_;
};

}  // namespace

bool SaveStore::Open(const std::filesystem::path& file) {
  Front& front = TheFront();
  std::lock_guard lock(front.mutex);
  front.store.reset();
  front.store = OpenWithRecovery(file);
  front.onFile = front.store != nullptr;
  return front.onFile;
}

void SaveStore::Close() {
  Front& front = TheFront();
  std::lock_guard lock(front.mutex);
  front.store.reset();
  front.onFile = false;
}

bool SaveStore::IsOpen() {
  Front& front = TheFront();
  std::lock_guard lock(front.mutex);
  return front.onFile;
}

std::filesystem::path SaveStore::Path() {
  Front& front = TheFront();
  std::lock_guard lock(front.mutex);
  return front.onFile ? front.store->File() : std::filesystem::path();
}

int SaveStore::GetInt(std::string_view key, int defaultValue) {
  Current store;
  const auto value = store ? store->Read(key) : std::nullopt;
  if (!value) return defaultValue;
  if (const int* whole = std::get_if<int>(&*value)) return *whole;
  return TruncateToInt(std::get<float>(*value), defaultValue);
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) {
  Current store;
  const auto value = store ? store->Read(key) : std::nullopt;
  return value ? ToFloat(*value) : defaultValue;
}

void SaveStore::SetInt(std::string_view key, int value) {
  if (Current store; store) store->Write(key, value);
}

void SaveStore::SetFloat(std::string_view key, float value) {
  if (Current store; store) store->Write(key, value);
}

bool SaveStore::SetAll(std::span<const std::pair<std::string_view, SaveValue>> values) {
  Current store;
  return store && store->WriteAll(values);
}

bool SaveStore::HasKey(std::string_view key) {
  Current store;
  return store && store->Has(key);
}

void SaveStore::DeleteKey(std::string_view key) {
  if (Current store; store) store->Delete(key);
}

void SaveStore::DeleteAll() {
  if (Current store; store) store->DeleteAll();
}

std::vector<std::pair<std::string, SaveValue>> SaveStore::All() {
  Current store;
  return store ? store->All() : std::vector<std::pair<std::string, SaveValue>>{};
}

}  // namespace engine
