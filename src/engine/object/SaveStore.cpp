#include "engine/object/SaveStore.h"

#include <sqlite3.h>

#include <cmath>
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
constexpr int kLayoutVersion = 1;
// No declared type on `value`: SQLite then keeps each value's own type (integer or real).
constexpr const char* kCreateTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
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

std::optional<Failure> QuickCheck(sqlite3* db) {
  std::optional<Failure> failure;
  const auto verdict = QueryText(db, "PRAGMA quick_check(1)", failure);
  if (failure) return failure;
  if (verdict != "ok") return Failure{Trouble::Damaged, "integrity check: " + verdict.value_or("no answer")};
  return std::nullopt;
}

enum class Layout { Fresh, Ours };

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
  if (version != std::to_string(kLayoutVersion))
    return Failure{Trouble::Damaged, "unknown store layout version " + version.value_or("?")};
  if (table != kCreateTable)
    return Failure{Trouble::Damaged, "the entries table is missing or has another layout"};
  return Layout::Ours;
}

std::optional<Failure> CreateLayout(sqlite3* db) {
  const std::string script = "BEGIN IMMEDIATE; " + std::string(kCreateTable) +
                             "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kLayoutVersion) + "; COMMIT;";
  auto failure = Execute(db, script.c_str());
  if (failure && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return failure;
}

// WAL with synchronous=FULL: every commit appends to the log and fsyncs it once before returning, so an
// acknowledged write survives a kill or power loss, at one sync per write (a rollback journal needs
// several, plus creating and deleting the journal file, per commit).
std::optional<Failure> MakeDurable(sqlite3* db) {
  std::optional<Failure> failure;
  const auto mode = QueryText(db, "PRAGMA journal_mode = WAL", failure);
  if (failure) return failure;
  if (mode != "wal")
    return Failure{Trouble::Unavailable,
                   "cannot switch to write-ahead logging (mode " + mode.value_or("?") + ")"};
  return Execute(db, "PRAGMA synchronous = FULL");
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
    Use use(get_.get());
    BindKey(*use, key);
    const int code = sqlite3_step(*use);
    if (code == SQLITE_ROW) return ValueOf(*use, 0, key, file_);
    if (code != SQLITE_DONE) ReportError("could not read key '" + std::string(key) + "'", code);
    return std::nullopt;
  }

  void Write(std::string_view key, const SaveValue& value) {
    Use use(set_.get());
    BindKey(*use, key);
    if (const int* whole = std::get_if<int>(&value))
      sqlite3_bind_int(*use, 2, *whole);
    else
      sqlite3_bind_double(*use, 2, std::get<float>(value));
    Finish(*use, "could not save key '" + std::string(key) + "'");
  }

  bool Has(std::string_view key) {
    Use use(has_.get());
    BindKey(*use, key);
    const int code = sqlite3_step(*use);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
      ReportError("could not look up key '" + std::string(key) + "'", code);
    return code == SQLITE_ROW;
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
    Use use(all_.get());
    int code;
    while ((code = sqlite3_step(*use)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
      std::string key(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(*use, 0)));
      if (auto value = ValueOf(*use, 1, key, file_)) entries.emplace_back(std::move(key), *value);
    }
    if (code != SQLITE_DONE) ReportError("could not list keys", code);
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
    if (auto failure = QuickCheck(raw)) return failure;
    const auto layout = CheckLayout(raw);
    if (const Failure* failure = std::get_if<Failure>(&layout)) return *failure;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!inMemory)
      if (auto failure = MakeDurable(raw)) return failure;
    if (std::get<Layout>(layout) == Layout::Fresh)
      if (auto failure = CreateLayout(raw)) return failure;
    return PrepareAll();
  }

  std::optional<Failure> PrepareAll() {
    const std::pair<Statement*, const char*> statements[] = {
        {&get_, "SELECT value FROM entries WHERE key = ?1"},
        {&set_,
         "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&has_, "SELECT 1 FROM entries WHERE key = ?1"},
        {&delete_, "DELETE FROM entries WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM entries"},
        {&all_, "SELECT key, value FROM entries ORDER BY key"},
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

  void ReportError(const std::string& what, int code) {
    const std::string where = file_.empty() ? std::string("(in memory)") : file_.string();
    Log::Error("save store " + where + ": " + what + ": " + Describe(db_.get(), code));
  }

  fs::path file_;
  Connection db_;  // Declared before the statements, so they are finalized first.
  Statement get_, set_, has_, delete_, deleteAll_, all_;
};

std::unique_ptr<Store> OpenWithRecovery(const fs::path& file) {
  if (file.empty()) {
    Log::Error("save store: no file given to open; progress is kept in memory only");
    return nullptr;
  }
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  auto opened = Store::Connect(file, false);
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
