/*
 * Drives the save store through its static calls and then checks three things: the values read
 * back, the messages kept in the log, and the files left in a temporary folder. The store and the
 * log are shared by the whole process, so the fixture closes and clears them around each test.
 * Closing and opening again is how a test proves that a value came from the file and not from
 * memory. Locks, kills, a full disk and damage are produced for real, with a second SQLite
 * connection, forked children and edited bytes. The last part checks how the data folder is chosen
 * from the environment.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/object/SaveStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owns a new, uniquely named folder and deletes it with its contents at the end of the scope.
// Copying is forbidden because two owners would delete the same folder. If the folder cannot be
// made the path stays empty, which the fixture checks before it uses it.
class TempDir {
 public:
  TempDir() {
    // The name must end in six X characters; mkdtemp overwrites them in place, which is why it
    // gets a writable string.
    std::string pattern = (fs::temp_directory_path() / "savestore-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    // The overload with an error code does not throw on a failed removal, and an exception leaving
    // a destructor would end the program.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// that care check for the file or its size as well.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the next
  // line can already open the file and see all the bytes.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> DamagedFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      found.push_back(entry.path());
  // Folder order is unspecified. Sorting puts a damaged file directly before its '-wal' companion,
  // because a name sorts before the longer names that start with it.
  std::sort(found.begin(), found.end());
  return found;
}

// Runs SQL on a file through a connection of its own, as another program would.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(code, SQLITE_OK) << (message != nullptr ? message : "");
  // SQLite allocated the message, so SQLite must free it. A null pointer is allowed here.
  sqlite3_free(message);
  sqlite3_close(db);
}

// Compares exactly, without tolerance, because a stored float must come back unchanged. NaN needs
// its own case, as it is not equal even to itself.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty folder path the store file would become a relative name in the current
    // directory.
    ASSERT_FALSE(dir.Path().empty());
    SaveStore::Close();
    Log::Clear();
    // Quiet mode still keeps the messages, and the tests depend on that when they search the log.
    Log::SetQuiet(true);
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the store has let go of its file when TempDir
    // deletes the folder.
    SaveStore::Close();
    Log::SetQuiet(false);
    Log::Clear();
  }

  TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialized in the order of
  // their declaration.
  fs::path file = dir.Path() / "progress.db";
};

// ---- Reads and writes -------------------------------------------------------------------------------

constexpr int kIntDefault = -7;
// No row writes this value or its int partner, so seeing one of them means that the default was
// returned.
constexpr float kFloatDefault = -7.5f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// One row: run the write, then read the key as both types. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct ValueCase {
  const char* name;
  std::function<void()> write;
  const char* key;
  bool present;
  int asInt;
  float asFloat;
  size_t keys;  // Entries in the store afterwards.
};

// The less obvious rows turn on number limits. A float has 24 bits of precision, so 16777217 (2^24
// + 1) reads as 16777216 and INT_MAX as 2147483648. Floats lose their fraction toward zero when
// read as int (-2.9 gives -2). Values beyond the int range, such as 1e20, are clamped, since a
// plain cast would be undefined. NaN has no int value at all, so the caller's default is returned
// although the key exists.
const ValueCase kValueCases[] = {
    {"AbsentKeyGivesDefaults", [] {}, "Coins", false, kIntDefault, kFloatDefault, 0},
    {"Int", [] { SaveStore::SetInt("Coins", 250); }, "Coins", true, 250, 250.0f, 1},
    {"IntMinimum", [] { SaveStore::SetInt("Low", INT_MIN); }, "Low", true, INT_MIN, -2147483648.0f, 1},
    {"IntMaximum", [] { SaveStore::SetInt("High", INT_MAX); }, "High", true, INT_MAX, 2147483648.0f, 1},
    {"IntZeroIsNotAbsent", [] { SaveStore::SetInt("Zero", 0); }, "Zero", true, 0, 0.0f, 1},
    {"IntRoundsToNearestFloat", [] { SaveStore::SetInt("Big", 16777217); }, "Big", true, 16777217,
     16777216.0f, 1},
    {"FloatKeepsItsExactBits", [] { SaveStore::SetFloat("Volume", 0.1f); }, "Volume", true, 0, 0.1f, 1},
    {"FloatTruncatesUp", [] { SaveStore::SetFloat("Speed", 2.9f); }, "Speed", true, 2, 2.9f, 1},
    {"FloatTruncatesTowardZero", [] { SaveStore::SetFloat("Drift", -2.9f); }, "Drift", true, -2, -2.9f, 1},
    {"HugeFloatClampsToIntMaximum", [] { SaveStore::SetFloat("Far", 1e20f); }, "Far", true, INT_MAX, 1e20f,
     1},
    {"HugeNegativeFloatClampsToIntMinimum", [] { SaveStore::SetFloat("Deep", -1e20f); }, "Deep", true,
     INT_MIN, -1e20f, 1},
    {"Infinity", [] { SaveStore::SetFloat("Inf", kInf); }, "Inf", true, INT_MAX, kInf, 1},
    {"NaNKeepsTheKeyAndReadsAsDefaultInt", [] { SaveStore::SetFloat("Odd", kNaN); }, "Odd", true, kIntDefault,
     kNaN, 1},
    {"FloatReplacesInt",
     [] {
       // The two types share one entry per key: the later float must replace the int, leaving a
       // count of 1 and not 2.
       SaveStore::SetInt("Coins", 5);
       SaveStore::SetFloat("Coins", 1.5f);
     },
     "Coins", true, 1, 1.5f, 1},
    {"IntReplacesFloat",
     [] {
       SaveStore::SetFloat("Coins", 1.5f);
       SaveStore::SetInt("Coins", 3);
     },
     "Coins", true, 3, 3.0f, 1},
    {"LastWriteWins",
     [] {
       SaveStore::SetInt("Coins", 1);
       SaveStore::SetInt("Coins", 2);
     },
     "Coins", true, 2, 2.0f, 1},
    {"KeysAreCaseSensitive",
     [] {
       SaveStore::SetInt("coins", 1);
       SaveStore::SetInt("Coins", 2);
     },
     "coins", true, 1, 1.0f, 2},
    {"OtherCaseIsAbsent", [] { SaveStore::SetInt("Coins", 2); }, "COINS", false, kIntDefault, kFloatDefault,
     1},
    {"NonAsciiCaseIsDistinct", [] { SaveStore::SetInt("M\xc3\xbcnze", 4); }, "M\xc3\x9cNZE", false,
     kIntDefault, kFloatDefault, 1},
    {"NonAsciiKey", [] { SaveStore::SetInt("M\xc3\xbcnze", 4); }, "M\xc3\xbcnze", true, 4, 4.0f, 1},
    {"EmptyKey", [] { SaveStore::SetInt("", 3); }, "", true, 3, 3.0f, 1},
    {"NullViewIsTheEmptyKey", [] { SaveStore::SetInt(std::string_view(), 3); }, "", true, 3, 3.0f, 1},
    {"QuoteInKeyIsJustText", [] { SaveStore::SetInt("it's'); DROP TABLE entries; --", 8); },
     "it's'); DROP TABLE entries; --", true, 8, 8.0f, 1},
    {"DeleteKey",
     [] {
       SaveStore::SetInt("Coins", 5);
       SaveStore::DeleteKey("Coins");
     },
     "Coins", false, kIntDefault, kFloatDefault, 0},
    {"DeleteKeyLeavesOthers",
     [] {
       SaveStore::SetInt("Coins", 5);
       // Lower case on purpose: it matches no entry, so the delete must do nothing.
       SaveStore::DeleteKey("coins");
     },
     "Coins", true, 5, 5.0f, 1},
    {"WriteAfterDelete",
     [] {
       SaveStore::SetInt("Coins", 5);
       SaveStore::DeleteKey("Coins");
       SaveStore::SetFloat("Coins", 0.5f);
     },
     "Coins", true, 0, 0.5f, 1},
    {"DeleteAll",
     [] {
       SaveStore::SetInt("Coins", 5);
       SaveStore::SetFloat("Volume", 0.5f);
       SaveStore::DeleteAll();
     },
     "Volume", false, kIntDefault, kFloatDefault, 0},
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the type. Without it a failure would show the raw bytes of the struct.
void PrintTo(const ValueCase& test, std::ostream* out) {
  *out << test.name;
}

// Memory reads straight back from the store that was written; FileReopened closes and opens in
// between, so the same rows also prove what the file keeps.
enum class Backing { Memory, FileReopened };
void PrintTo(Backing backing, std::ostream* out) {
  *out << (backing == Backing::Memory ? "memory" : "file, reopened");
}

class SaveStoreValueTest : public SaveStoreTest,
                           public ::testing::WithParamInterface<std::tuple<Backing, ValueCase>> {};

TEST_P(SaveStoreValueTest, ReadsBackWhatWasWritten) {
  const auto& [backing, test] = GetParam();
  if (backing == Backing::FileReopened) {
    ASSERT_TRUE(SaveStore::Open(file));
  }
  test.write();
  if (backing == Backing::FileReopened) {
    // Only the file variant may do this, because closing throws the memory store away.
    SaveStore::Close();
    ASSERT_TRUE(SaveStore::Open(file));
  }
  EXPECT_EQ(SaveStore::HasKey(test.key), test.present);
  EXPECT_EQ(SaveStore::GetInt(test.key, kIntDefault), test.asInt);
  const float asFloat = SaveStore::GetFloat(test.key, kFloatDefault);
  EXPECT_TRUE(SameFloat(asFloat, test.asFloat)) << asFloat << " != " << test.asFloat;
  EXPECT_EQ(SaveStore::All().size(), test.keys) << "a key holds one value, whatever was written before";
  // The text after the check is evaluated only when the check fails, so front() is not called on
  // an empty log.
  EXPECT_TRUE(Log::Kept().empty()) << Log::Kept().front().text;
}

INSTANTIATE_TEST_SUITE_P(Table, SaveStoreValueTest,
                         ::testing::Combine(::testing::Values(Backing::Memory, Backing::FileReopened),
                                            ::testing::ValuesIn(kValueCases)),
                         [](const auto& info) {
                           // Gives names such as Memory_IntZeroIsNotAbsent and
                           // File_IntZeroIsNotAbsent, so a failure tells which backing broke.
                           return std::string(std::get<0>(info.param) == Backing::Memory ? "Memory_"
                                                                                         : "File_") +
                                  std::get<1>(info.param).name;
                         });

TEST_F(SaveStoreTest, AllListsEveryKeyOnceSortedByKeyWithItsType) {
  ASSERT_TRUE(SaveStore::Open(file));
  SaveStore::SetInt("b", 2);
  SaveStore::SetFloat("a", 1.25f);
  // The same key gets 7.0 and then the int 7; the list must show it once, with the later type.
  SaveStore::SetFloat("B", 7.0f);
  SaveStore::SetInt("B", 7);
  SaveStore::SetInt("gone", 1);
  SaveStore::DeleteKey("gone");
  const auto all = SaveStore::All();
  ASSERT_EQ(all.size(), 3u);
  // Keys sort by their bytes, so upper case 'B' comes before lower case 'a'.
  EXPECT_EQ(all[0], (std::pair<std::string, SaveValue>("B", 7)));
  EXPECT_EQ(all[1], (std::pair<std::string, SaveValue>("a", 1.25f)));
  EXPECT_EQ(all[2], (std::pair<std::string, SaveValue>("b", 2)));
}

TEST_F(SaveStoreTest, WithoutAFileCallsUseMemoryThatCloseForgets) {
  EXPECT_FALSE(SaveStore::IsOpen());
  EXPECT_EQ(SaveStore::Path(), fs::path());
  SaveStore::SetInt("Coins", 1);
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 1);

  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_TRUE(SaveStore::IsOpen());
  EXPECT_EQ(SaveStore::Path(), file);
  EXPECT_FALSE(SaveStore::HasKey("Coins")) << "memory writes must not leak into the file";
  SaveStore::SetInt("Coins", 9);

  SaveStore::Close();
  EXPECT_FALSE(SaveStore::IsOpen());
  EXPECT_EQ(SaveStore::Path(), fs::path());
  EXPECT_FALSE(SaveStore::HasKey("Coins")) << "after Close, calls go to a fresh memory store";
  // A different value from the 9 in the file, so the last check can tell which store answered.
  SaveStore::SetInt("Coins", 1);

  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 9);
}

TEST_F(SaveStoreTest, OpeningAnotherFileClosesTheFirst) {
  const fs::path other = dir.Path() / "other.db";
  ASSERT_TRUE(SaveStore::Open(file));
  SaveStore::SetInt("Coins", 1);
  // There is no Close in between: Open itself has to finish with the first file. Each file gets
  // its own number, so a mix-up would show.
  ASSERT_TRUE(SaveStore::Open(other));
  EXPECT_EQ(SaveStore::Path(), other);
  EXPECT_FALSE(SaveStore::HasKey("Coins"));
  SaveStore::SetInt("Coins", 2);
  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 1);
}

TEST_F(SaveStoreTest, CreatesMissingFolders) {
  const fs::path nested = dir.Path() / "a" / "b" / "progress.db";
  ASSERT_TRUE(SaveStore::Open(nested));
  SaveStore::SetInt("Coins", 3);
  SaveStore::Close();
  ASSERT_TRUE(SaveStore::Open(nested));
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 3);
}

TEST_F(SaveStoreTest, AnEmptyPathIsRefused) {
  // The refusal leaves no store open and writes a message, so a caller that ignores the result
  // still leaves a trace.
  EXPECT_FALSE(SaveStore::Open(fs::path()));
  EXPECT_FALSE(SaveStore::IsOpen());
  EXPECT_FALSE(Log::Kept().empty());
}

TEST_F(SaveStoreTest, AnUnopenablePathIsReportedAndLeftAlone) {
  fs::create_directory(file);  // A folder where the file should be.
  EXPECT_FALSE(SaveStore::Open(file));
  EXPECT_FALSE(SaveStore::IsOpen());
  EXPECT_TRUE(Log::Contains(file.string())) << "the error names the file";
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(DamagedFiles(dir.Path()).empty()) << "an unopenable path is not damage to move aside";
  SaveStore::SetInt("Coins", 4);
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 4) << "calls still work, in memory";
}

// ---- Durability ------------------------------------------------------------------------------------

// Writes "Key<i>" = i, then "Last" = i, then reports i on `ackFd`, until killed.
[[noreturn]] void RunWriter(const fs::path& file, int first, int ackFd) {
  Log::SetQuiet(true);
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it copied from the parent. The codes tell the parent what went wrong: 2 open, 3 a logged
  // error, 4 the pipe.
  if (!SaveStore::Open(file)) _exit(2);
  for (int i = first; i < first + 1000000; ++i) {
    SaveStore::SetInt("Key" + std::to_string(i), i);
    SaveStore::SetInt("Last", i);
    // Must come before the report, so that a write the store refused is not counted as
    // acknowledged.
    if (!Log::Kept().empty()) _exit(3);
    // Sent only after both writes have returned. A received i therefore means that 'Key<i>' and
    // 'Last' were both handed to the store and accepted.
    if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
  _exit(0);
}

// Reads one acknowledgement; false at end of pipe.
bool ReadAck(int fd, int& index) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&index);
  // A read may deliver fewer bytes than asked for, or be interrupted by a signal, so it repeats
  // until a whole int has arrived. On false the index may be partly overwritten and must not be
  // used.
  while (got < sizeof index) {
    const ssize_t n = read(fd, bytes + got, sizeof index - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Each of three rounds kills a writer in mid-work, and the next one continues on the same file, so
// recovery after a kill is tested as well. At the end every reported number must be found in the
// store.
TEST_F(SaveStoreTest, KeepsEveryAcknowledgedWriteWhenTheWriterIsKilled) {
  constexpr int kRounds = 3, kAcksBeforeKill = 250;
  std::vector<int> acknowledged;
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A write that was stored but not reported before the kill is simply done again, with the same
    // key and the same number.
    const int first = acknowledged.empty() ? 0 : acknowledged.back() + 1;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(file, first, fds[1]);
    }
    // The parent must give up its copy of the writing end. Otherwise the pipe would not end when
    // the child dies, and the loop after the kill would wait forever.
    close(fds[1]);
    int index = 0;
    for (int n = 0; n < kAcksBeforeKill; ++n) {
      if (!ReadAck(fds[0], index)) break;
      acknowledged.push_back(index);
    }
    // SIGKILL cannot be caught, so the writer gets no chance to close the store or tidy up.
    kill(child, SIGKILL);
    while (ReadAck(fds[0], index)) acknowledged.push_back(index);  // Sent just before the kill landed.
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that stopped by itself was not interrupted in the middle of a write, so the round
    // would prove nothing. The printed exit code is one of those in RunWriter.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    ASSERT_GE(acknowledged.size(), static_cast<size_t>((round + 1) * kAcksBeforeKill));
  }

  for (const char* side : {"-wal", "-shm", "-journal"}) {
    // The condition bites only on '-wal', the one name whose second character is 'w'. The other
    // two may exist.
    EXPECT_FALSE(fs::exists(file.string() + side) && side[1] == 'w') << "every write is in the main file";
    fs::remove(file.string() + side);  // a lost side file takes nothing acknowledged with it
  }
  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_TRUE(DamagedFiles(dir.Path()).empty()) << "a killed writer must not leave a damaged store";
  // Not an exact match: the writer may have stored a later number and been killed before it could
  // report it.
  EXPECT_GE(SaveStore::GetInt("Last", -1), acknowledged.back());
  // Counting gives one line for the whole loss instead of a failure for each of several hundred
  // keys.
  int missing = 0;
  for (int i : acknowledged)
    if (SaveStore::GetInt("Key" + std::to_string(i), -1) != i) ++missing;
  EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " acknowledged writes";
  EXPECT_TRUE(Log::Kept().empty()) << Log::Kept().front().text;
}

// ---- Writes the store refuses -----------------------------------------------------------------------

TEST_F(SaveStoreTest, AWriteBlockedByAnotherProgramIsLoggedAndTheOldValueKept) {
  ASSERT_TRUE(SaveStore::Open(file));
  SaveStore::SetInt("Coins", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once and holds it. Other connections can still read, which is why the
  // old value can be checked while the lock is in place.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  SaveStore::SetInt("Coins", 2);
  SaveStore::SetFloat("Volume", 0.5f);
  EXPECT_TRUE(Log::Contains("'Coins'")) << "the error names the key";
  EXPECT_TRUE(Log::Contains("'Volume'"));
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 1);
  EXPECT_FALSE(SaveStore::HasKey("Volume"));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  SaveStore::SetInt("Coins", 3);
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 3) << "writes work again once the lock is gone";
}

TEST_F(SaveStoreTest, AGroupOfWritesIsSavedWholeOrNotAtAll) {
  ASSERT_TRUE(SaveStore::Open(file));
  SaveStore::SetInt("Coins", 10);
  // Mixes a changed key, new keys and both value types in one group.
  const std::pair<std::string_view, SaveValue> purchase[] = {{"Coins", 4}, {"Bullets", 7}, {"swordPower", 1.5f}};
  EXPECT_TRUE(SaveStore::SetAll(purchase));
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 4);
  EXPECT_EQ(SaveStore::GetInt("Bullets", 0), 7);
  EXPECT_FLOAT_EQ(SaveStore::GetFloat("swordPower", 0), 1.5f);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Both numbers differ from the saved 4 and 7, so a group that was saved only in part would show
  // in either key.
  const std::pair<std::string_view, SaveValue> refused[] = {{"Coins", 0}, {"Bullets", 9}};
  EXPECT_FALSE(SaveStore::SetAll(refused));
  EXPECT_TRUE(Log::Contains("group of writes"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 4) << "nothing of a refused group is saved";
  EXPECT_EQ(SaveStore::GetInt("Bullets", 0), 7);
}

TEST_F(SaveStoreTest, AWriteOnAFullDiskIsLoggedAndTheOldValueKept) {
  ASSERT_TRUE(SaveStore::Open(file));
  SaveStore::SetInt("Coins", 1);
  // An open SQLite connection must not be carried across a fork, so the child opens the store for
  // itself.
  SaveStore::Close();
  // A child process gets a file size limit at the store's current size: no file may grow, as on a full disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills a process that writes past its size limit. Ignored, the write
    // returns an error instead, as it does on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    Log::Clear();
    // Opened before the limit is set, so that only the writes that follow can fail.
    if (!SaveStore::Open(file)) _exit(10);
    // Each commit first writes its rollback journal, a new file; a limit of one byte leaves no room for
    // it, as a full disk would.
    const rlimit limit{1, 1};
    // Sets the soft and the hard limit together, and an ordinary process cannot raise the hard one
    // again. That is why this runs in a child: the limit disappears with it.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
    Log::Clear();
    // Repeated, so that a failed write which disturbs the next one would also be noticed. The
    // value must still be 1 after all of them.
    for (int i = 0; i < 20; ++i) SaveStore::SetInt("Coins", 100 + i);
    SaveStore::SetFloat("Volume", 0.5f);
    if (!Log::Contains("'Coins'") || !Log::Contains("'Volume'")) _exit(12);
    if (SaveStore::GetInt("Coins", 0) != 1) _exit(13);
    if (SaveStore::HasKey("Volume")) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the writer crashed on a full disk";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10 open, 11 limit, 12 no error naming the key, 13 value lost, 14 refused key kept";

  // The child checked its own view; this opens the file afresh to see that the failed writes left
  // neither a changed value nor damage behind.
  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 1);
  EXPECT_FALSE(SaveStore::HasKey("Volume"));
  EXPECT_TRUE(DamagedFiles(dir.Path()).empty());
}

// ---- Damaged files ---------------------------------------------------------------------------------

// The bytes of a real store holding enough keys to span many pages.
std::string RealStoreBytes(const fs::path& scratch) {
  // Open closes whatever store is in use, so this must run before the test opens its own file. The
  // separate folder is created by Open.
  const fs::path source = scratch / "source" / "progress.db";
  EXPECT_TRUE(SaveStore::Open(source));
  for (int i = 0; i < 1000; ++i) SaveStore::SetInt("Level" + std::to_string(i) + "BestTimeInMilliseconds", i);
  // Close before reading, so the bytes are those of a finished store.
  SaveStore::Close();
  return ReadBytes(source);
}

std::string ForeignDatabaseBytes(const fs::path& scratch) {
  const fs::path source = scratch / "foreign.db";
  // A perfectly healthy SQLite file, only with other tables. It shows that the store looks at the
  // layout and not just at whether SQLite can read the file.
  RunSql(source, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ana', 10);");
  return ReadBytes(source);
}

struct DamageCase {
  const char* name;
  // Builds the damaged content when the test runs, in a scratch folder of its own, and not while
  // the table is being set up.
  std::function<std::string(const fs::path& scratch)> bytes;
};

const DamageCase kDamageCases[] = {
    {"GarbageBytes",
     [](const fs::path&) { return std::string("this is not a database\n") + std::string(5000, '\x5a'); }},
    {"TruncatedStore",
     [](const fs::path& scratch) {
       const std::string whole = RealStoreBytes(scratch);
       // More than 32768 bytes are needed for the damage to mean something: half of the file must
       // cut off real pages, and the fourth block of 4096 bytes must exist.
       EXPECT_GT(whole.size(), 8u * 4096u);
       return whole.substr(0, whole.size() / 2);
     }},
    {"StoreWithAPageOverwritten",
     [](const fs::path& scratch) {
       std::string bytes = RealStoreBytes(scratch);
       // Overwrites bytes 12288 to 16383 and leaves the file header at the start alone, so the
       // file still looks like a database when it is opened.
       bytes.replace(3 * 4096, 4096, std::string(4096, '\xff'));
       return bytes;
     }},
    {"AnotherProgramsDatabase", ForeignDatabaseBytes},
};

void PrintTo(const DamageCase& test, std::ostream* out) {
  *out << test.name;
}

class SaveStoreDamageTest : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveStoreDamageTest, IsMovedAsideUnchangedAndAFreshStoreStarts) {
  // Kept apart from the folder under test, where the damaged files are counted.
  TempDir scratch;
  const std::string damaged = GetParam().bytes(scratch.Path());
  ASSERT_FALSE(damaged.empty());
  WriteBytes(file, damaged);
  // Making the damaged bytes may have used the store, so its messages must not mix with those of
  // the Open below.
  Log::Clear();

  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_EQ(SaveStore::Path(), file);
  EXPECT_TRUE(SaveStore::All().empty());
  const auto aside = DamagedFiles(dir.Path());
  ASSERT_EQ(aside.size(), 1u);
  // The name is the old file name, '.damaged-', eight digits, a dash and six digits, with nothing
  // after them as long as the name is free.
  EXPECT_TRUE(
      std::regex_match(aside[0].filename().string(), std::regex(R"(progress\.db\.damaged-\d{8}-\d{6})")))
      << aside[0];
  EXPECT_TRUE(ReadBytes(aside[0]) == damaged) << "the damaged file must be kept exactly as found";
  // The message has to give both paths, so that a player can find the old file.
  EXPECT_TRUE(Log::Contains(file.string()));
  EXPECT_TRUE(Log::Contains(aside[0].string()));

  SaveStore::SetInt("Coins", 12);
  SaveStore::Close();
  Log::Clear();
  // The second open must find nothing wrong: a fresh store that failed its own checks would be
  // moved aside at every start.
  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 12);
  EXPECT_EQ(DamagedFiles(dir.Path()).size(), 1u) << "the fresh store is a good store";
  EXPECT_TRUE(Log::Kept().empty()) << Log::Kept().front().text;
}

INSTANTIATE_TEST_SUITE_P(Table, SaveStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, AnEmptyFileIsReportedAsDamageAndMovedAside) {
  // SQLite takes a file of zero bytes for a new, empty database and reports no error, so the store
  // has to look for this case itself.
  WriteBytes(file, "");
  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_TRUE(Log::Contains("the file is empty (0 bytes)")) << "a store the game made is never empty";
  ASSERT_EQ(DamagedFiles(dir.Path()).size(), 1u);
  EXPECT_EQ(fs::file_size(DamagedFiles(dir.Path())[0]), 0u);
  SaveStore::SetInt("Coins", 1);
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 1);
}

// Keys stored out of their order pass SQLite's quick check, and lookups then miss them.
TEST_F(SaveStoreTest, KeysOutOfTheirOrderAreFoundAtOpen) {
  ASSERT_TRUE(SaveStore::Open(file));
  for (const char* key : {"KeyA", "KeyB", "KeyC"}) SaveStore::SetInt(key, 1);
  SaveStore::Close();
  std::string bytes = ReadBytes(file);
  const auto at = bytes.find("KeyA");
  ASSERT_NE(at, std::string::npos);
  // One letter changes and the length stays the same, so the structure of the file remains intact.
  // The stored order is now KeyZ, KeyB, KeyC.
  bytes[at + 3] = 'Z';  // now KeyZ sorts before KeyB
  WriteBytes(file, bytes);
  Log::Clear();
  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_TRUE(Log::Contains("integrity check")) << (Log::Kept().empty() ? "" : Log::Kept().front().text);
  EXPECT_EQ(DamagedFiles(dir.Path()).size(), 1u);
}

TEST_F(SaveStoreTest, AValueChangedOutsideTheGameIsReportedAndSetAside) {
  ASSERT_TRUE(SaveStore::Open(file));
  SaveStore::SetInt("Coins", 1234567);
  SaveStore::SetInt("Lives", 3);
  SaveStore::SetFloat("Volume", 0.25f);
  SaveStore::Close();
  // The type and the layout stay valid, so only the checksum can reveal the change.
  RunSql(file, "UPDATE entries SET value = 9999999 WHERE key = 'Coins'");  // same type, other value
  RunSql(file, "UPDATE entries SET value = 0.5 WHERE key = 'Volume'");
  Log::Clear();
  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_TRUE(Log::Contains("key 'Coins' does not match its checksum"));
  EXPECT_TRUE(Log::Contains("key 'Volume' does not match its checksum"));
  EXPECT_FALSE(SaveStore::HasKey("Coins"));
  EXPECT_EQ(SaveStore::GetInt("Coins", -1), -1) << "a changed value is never used";
  EXPECT_EQ(SaveStore::GetInt("Lives", 0), 3) << "the others are untouched";
  EXPECT_TRUE(DamagedFiles(dir.Path()).empty()) << "one bad value does not cost the whole store";
  // The refused entry must not block its key; a new value can be written at once.
  SaveStore::SetInt("Coins", 5);
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 5);
  SaveStore::Close();

  // Looks into the file directly, since the store's own calls do not show the entries it set
  // aside. Sorting by key puts 'Coins' before 'Volume', so the first row is known.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* kept = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM set_aside ORDER BY key", -1, &kept, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(kept), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(kept, 0)), "Coins");
  // This is the changed number, not the 1234567 that the game wrote.
  EXPECT_EQ(sqlite3_column_int(kept, 1), 9999999) << "kept as found, for whoever looks into it";
  sqlite3_finalize(kept);
  sqlite3_close(db);
}

// Files made by the previous layout (bare values, write-ahead logging), one of them with values still in
// its log, open with every value and are moved to the checked layout and the rollback journal.
TEST_F(SaveStoreTest, StoresOfThePreviousLayoutOpenWithEveryValue) {
  const fs::path fixtures = fs::path(INKBLADE_FIXTURES) / "store";
  for (const char* name : {"progress-v1.db", "progress-v1-unmerged.db"}) {
    SCOPED_TRACE(name);
    // The previous pass leaves its store open, and the file must not be replaced underneath it.
    SaveStore::Close();
    // A log left beside the new file would be taken for its own. SQLite finds the log by name
    // alone, which is also why the fixture's log is copied under the name of the new file.
    fs::remove(file.string() + "-wal");
    // Works on a copy because opening converts the file, and the fixture must keep the previous
    // layout.
    fs::copy_file(fixtures / name, file, fs::copy_options::overwrite_existing);
    if (fs::exists(fixtures / (std::string(name) + "-wal")))
      fs::copy_file(fixtures / (std::string(name) + "-wal"), file.string() + "-wal");
    Log::Clear();
    ASSERT_TRUE(SaveStore::Open(file));
    EXPECT_TRUE(Log::Kept().empty()) << Log::Kept().front().text;
    EXPECT_EQ(SaveStore::GetInt("LevelUnlocked", 0), 7);
    EXPECT_EQ(SaveStore::GetInt("Coins", 0), 1234);
    EXPECT_EQ(SaveStore::GetFloat("MusicVolume", 0), 0.75f);
    EXPECT_EQ(SaveStore::GetInt("Lives", 0), -3);
    EXPECT_EQ(SaveStore::GetFloat("BestTime", 0), 1e30f);
    EXPECT_EQ(SaveStore::GetInt("", 0), 5);
    EXPECT_EQ(SaveStore::GetInt("Level 3 Stars", 0), 2147483647);
    // The seven keys read above and nothing else, so the move to the new layout adds no entries.
    EXPECT_EQ(SaveStore::All().size(), 7u);
    EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "the log is merged into the main file";
    // Writes and opens once more to show that the converted file is a working store and not merely
    // readable.
    SaveStore::SetInt("Coins", 1235);
    SaveStore::Close();
    ASSERT_TRUE(SaveStore::Open(file));
    EXPECT_EQ(SaveStore::GetInt("Coins", 0), 1235);
    EXPECT_TRUE(DamagedFiles(dir.Path()).empty());
  }
}

// Formats a time the way the store names its damaged files: eight digits, a dash, six digits, in
// local time. The two must agree, or the names taken in the next test would not collide with the
// store's.
std::string Stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

TEST_F(SaveStoreTest, AnEarlierDamagedFileIsNeverReplaced) {
  // Take the names the next few seconds would give, so the store must count past them.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> earlier;
  // Covers now and the two seconds after it, so the name is still taken if the clock ticks over
  // before Open runs.
  for (int second = 0; second < 3; ++second) {
    earlier.push_back(dir.Path() / ("progress.db.damaged-" + Stamp(now + second)));
    WriteBytes(earlier.back(), "earlier damage " + std::to_string(second));
  }
  WriteBytes(file, "garbage");
  // The damaged file cannot get its plain name, so the store has to append a counter, which gives
  // '-1' here.
  ASSERT_TRUE(SaveStore::Open(file));
  for (int second = 0; second < 3; ++second)
    EXPECT_EQ(ReadBytes(earlier[second]), "earlier damage " + std::to_string(second));
  const auto aside = DamagedFiles(dir.Path());
  // Three earlier files plus the new one. The new one is recognized by its content, because its
  // exact second is not known.
  ASSERT_EQ(aside.size(), 4u);
  int newOnes = 0;
  for (const auto& path : aside)
    if (ReadBytes(path) == "garbage") {
      ++newOnes;
      EXPECT_TRUE(
          std::regex_match(path.filename().string(), std::regex(R"(progress\.db\.damaged-\d{8}-\d{6}-1)")))
          << path;
    }
  EXPECT_EQ(newOnes, 1);
}

TEST_F(SaveStoreTest, ALeftoverLogOfADamagedFileGoesWithItAndIsNotReplayed) {
  // A store, then a writer of the earlier layout's kind (write-ahead logging) killed with a change still
  // in its log, then the main file damaged.
  ASSERT_TRUE(SaveStore::Open(file));
  for (int i = 0; i < 600; ++i) SaveStore::SetInt("Level" + std::to_string(i) + "BestTimeInMilliseconds", i);
  // Closed so that the child starts with no connection inherited from the parent.
  SaveStore::Close();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(2);
    // Switches the file to write-ahead logging, so the update below goes to the '-wal' file and
    // not into the main file.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "UPDATE entries SET value = 99 WHERE key = 'Level5BestTimeInMilliseconds'", nullptr,
                 nullptr, nullptr);
    // A normal close would merge the log into the main file and delete it. The kill leaves it
    // behind with the change inside.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const fs::path walFile = file.string() + "-wal";
  ASSERT_TRUE(fs::exists(walFile));
  const std::string walBytes = ReadBytes(walFile);
  // As long as the original, but every byte replaced, so nothing in the main file can be read any
  // more.
  const std::string damaged(fs::file_size(file), '\x01');
  WriteBytes(file, damaged);

  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_TRUE(SaveStore::All().empty()) << "nothing of the damaged store may come back";
  const auto aside = DamagedFiles(dir.Path());
  // The main file and its log. After sorting, the main file comes first and the log has the same
  // name plus '-wal'.
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_TRUE(ReadBytes(aside[0]) == damaged) << "the log must not be written into the damaged file";
  EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == walBytes) << "the log is kept beside the damaged file";
  SaveStore::SetInt("Coins", 5);
  SaveStore::Close();
  ASSERT_TRUE(SaveStore::Open(file));
  EXPECT_EQ(SaveStore::GetInt("Coins", 0), 5);
  // Exactly the one new key: if the old log had been applied to the fresh store, old entries could
  // turn up here.
  EXPECT_EQ(SaveStore::All().size(), 1u);
  EXPECT_EQ(DamagedFiles(dir.Path()).size(), 2u);
}

// ---- Data folder -----------------------------------------------------------------------------------

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change, because the pointer from getenv may become invalid once the
    // variable is set.
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  // Puts the old value back, or removes the variable if it did not exist before; empty and unset
  // are kept apart.
  ~ScopedEnv() { Apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }
  // Only the pointer is kept, so the name must outlive the object. The string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

struct FolderCase {
  const char* name;
  std::optional<std::string> dataHome;  // Relative to the temp dir when it does not start with '/'.
  // True puts the temporary folder in front of dataHome. False passes the text on as it is, which
  // the empty and the relative row need. It has no effect when dataHome is not set.
  bool absoluteDataHome;
  bool useOverride;
  const char* expected;  // Relative to the temp dir.
};

// The order of choice: a folder given by the caller, then XDG_DATA_HOME if it is an absolute path,
// then '.local/share' under HOME. An empty or relative XDG_DATA_HOME counts as not set. The given
// folder is used as it is, without the game name added.
const FolderCase kFolderCases[] = {
    {"DataHome", "xdg", true, false, "xdg/Inkblade"},
    {"HomeWhenDataHomeUnset", std::nullopt, true, false, "home/.local/share/Inkblade"},
    {"HomeWhenDataHomeEmpty", "", false, false, "home/.local/share/Inkblade"},
    {"HomeWhenDataHomeRelative", "relative/xdg", false, false, "home/.local/share/Inkblade"},
    {"OverrideWins", "xdg", true, true, "chosen/place"},
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, ResolvesAndCreatesTheFolder) {
  const FolderCase& test = GetParam();
  TempDir root;
  std::optional<std::string> dataHome = test.dataHome;
  if (dataHome && test.absoluteDataHome) dataHome = (root.Path() / *dataHome).string();
  // Set in every case, even where XDG_DATA_HOME should win, so that a wrong choice cannot create
  // folders in the real home directory.
  ScopedEnv home("HOME", (root.Path() / "home").string());
  ScopedEnv xdg("XDG_DATA_HOME", dataHome);
  const std::optional<fs::path> chosen =
      test.useOverride ? std::optional<fs::path>(root.Path() / "chosen" / "place") : std::nullopt;

  const fs::path folder = DataFolder::Resolve("Inkblade", chosen);
  EXPECT_EQ(folder, root.Path() / test.expected);
  EXPECT_TRUE(fs::is_directory(folder));
  // Takes the same arguments and must arrive at the same folder, with the store's file name added.
  EXPECT_EQ(DataFolder::StoreFile("Inkblade", chosen), root.Path() / test.expected / "progress.db");
}

INSTANTIATE_TEST_SUITE_P(Table, DataFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, AGameNameThatIsAPathStaysInsideTheDataFolder) {
  TempDir root;
  ScopedEnv xdg("XDG_DATA_HOME", root.Path().string());
  Log::SetQuiet(true);
  Log::Clear();
  // The slash becomes an underscore, so the name is a single folder and can no longer climb out.
  EXPECT_EQ(DataFolder::Resolve("../escape", std::nullopt), root.Path() / ".._escape");
  // This name has no slash to replace but would still mean the parent folder, so a fixed name
  // takes its place.
  EXPECT_EQ(DataFolder::Resolve("..", std::nullopt), root.Path() / "game");
  EXPECT_TRUE(Log::Contains("../escape"));
  Log::SetQuiet(false);
  Log::Clear();
}

}  // namespace
}  // namespace engine
