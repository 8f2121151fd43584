/*
 * Checks what the progress store promises about keys and values, and then how it treats its file.
 * The semantics tests run once against the in-memory store and once against a file: they write
 * through `store_`, then read through `reopened()`, which for the file closes the store and opens
 * it anew. The disk tests make their own stores at paths under the fixture's folder, in blocks or
 * temporaries that close them before the file is opened again or altered. The damage tests put a
 * bad file at the store's path and follow it through recovery, from the copy set aside to the
 * fresh store that replaces it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/StoreTestKit.h"

namespace vel {
namespace {

using namespace storekit;
namespace fs = std::filesystem;

// --- Semantics, the same for the file store and the in-memory store ---

enum class StoreKind { InMemory, OnDisk };

// Runs each test body against both kinds of store. A reference to `*store_` taken before
// `reopened()` dangles afterwards in the on-disk case, so tests must go on with the one it
// returns.
class ProgressStoreSemanticsTest : public ProgressStoreTest, public ::testing::WithParamInterface<StoreKind> {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the store exists strictly within
        // its lifetime.
        ProgressStoreTest::SetUp();
        store_ = GetParam() == StoreKind::OnDisk ? std::make_unique<ProgressStore>(storePath())
                                                 : std::make_unique<ProgressStore>();
    }
    void TearDown() override {
        // Closes the store while the base fixture is still in place, not later when the test
        // object's members are destroyed.
        store_.reset();
        ProgressStoreTest::TearDown();
    }
    // For the file store: what a later run of the game sees. The in-memory store stays as it is.
    ProgressStore& reopened() {
        if (GetParam() == StoreKind::OnDisk) {
            // The old store must go first. Assigning straight from `make_unique` would build the
            // new one while the old still had the file open.
            store_.reset();
            store_ = std::make_unique<ProgressStore>(storePath());
        }
        return *store_;
    }
    std::unique_ptr<ProgressStore> store_;
};

INSTANTIATE_TEST_SUITE_P(BothStores, ProgressStoreSemanticsTest,
                         ::testing::Values(StoreKind::InMemory, StoreKind::OnDisk), [](const auto& info) {
                             return info.param == StoreKind::OnDisk ? "OnDisk" : "InMemory";
                         });

// An absent key is not an error: each getter returns its type's zero value, and `hasKey` alone
// tells that nothing is stored. The empty key at the end of the list follows the same rule.
TEST_P(ProgressStoreSemanticsTest, FreshStoreReadsZeroForEveryKeyAndType) {
    ProgressStore& store = *store_;
    for (const char* key : {"Levels", "TotalScore", "PlayerIndex", "PlayerX", "LastRewardTime", ""}) {
        EXPECT_EQ(store.getInt(key), 0) << key;
        EXPECT_EQ(store.getFloat(key), 0.0f) << key;
        EXPECT_EQ(store.getString(key), "") << key;
        EXPECT_FALSE(store.hasKey(key)) << key;
    }
}

enum class Type { Int, Float, String };

// Writes one fixed sample per type. None equals the zero value of its type, so `expectOnly` can
// tell a stored value from an absent one.
void setOf(ProgressStore& store, const std::string& key, Type type) {
    switch (type) {
        case Type::Int:
            store.setInt(key, 1200);
            break;
        case Type::Float:
            store.setFloat(key, 12.75f);
            break;
        case Type::String:
            store.setString(key, "2026-12-22T22:15:00.0000000+01:00");
            break;
    }
}

// Reads every type and checks that only `type` holds a value.
void expectOnly(const ProgressStore& store, const std::string& key, Type type) {
    EXPECT_TRUE(store.hasKey(key));
    // A getter of another type must give its zero value instead of a conversion, so after an int
    // write the float reads 0 and not 1200.
    EXPECT_EQ(store.getInt(key), type == Type::Int ? 1200 : 0);
    EXPECT_EQ(store.getFloat(key), type == Type::Float ? 12.75f : 0.0f);
    EXPECT_EQ(store.getString(key), type == Type::String ? "2026-12-22T22:15:00.0000000+01:00" : "");
}

// Goes through the nine ordered pairs of types, including a type followed by itself, each pair
// under a key of its own. A value of the first type that lingered beside the second would show up
// in `expectOnly`.
TEST_P(ProgressStoreSemanticsTest, KeyReadsOnlyAsTheTypeLastWrittenToIt) {
    const Type types[] = {Type::Int, Type::Float, Type::String};
    const char* names[] = {"int", "float", "string"};
    int n = 0;
    for (Type first : types)
        for (Type second : types) {
            std::string key = std::string("k") + std::to_string(n++);
            // The enum value indexes `names`, so that array must keep the order of the
            // enumerators.
            SCOPED_TRACE(std::string(names[int(first)]) + " then " + names[int(second)]);
            setOf(*store_, key, first);
            expectOnly(*store_, key, first);
            setOf(*store_, key, second);
            expectOnly(*store_, key, second);
        }
    ProgressStore& store = reopened();
    // Counting restarts so that the loops give the same keys again: Float then String is the sixth
    // pair, hence k5 both times.
    n = 0;
    for (Type first : types)
        for (Type second : types) {
            SCOPED_TRACE(std::string(names[int(first)]) + " then " + names[int(second)] + ", reopened");
            expectOnly(store, "k" + std::to_string(n++), second);
        }
}

TEST_P(ProgressStoreSemanticsTest, LaterWriteReplacesValueAtOnce) {
    store_->setInt("TotalScore", 1200);
    store_->setInt("TotalScore", 2400);
    EXPECT_EQ(store_->getInt("TotalScore"), 2400);
    store_->setString("Name0", "first");
    // Replacing text with an empty string must not work as a delete. Since `getString` gives the
    // same result for both, `hasKey` is what tells them apart.
    store_->setString("Name0", "");
    EXPECT_EQ(store_->getString("Name0"), "");
    EXPECT_TRUE(store_->hasKey("Name0")) << "an empty string is still a value";
    ProgressStore& store = reopened();
    EXPECT_EQ(store.getInt("TotalScore"), 2400);
    EXPECT_TRUE(store.hasKey("Name0"));
}

TEST_P(ProgressStoreSemanticsTest, DeleteKeyRemovesValueOfAnyTypeAndLeavesOthers) {
    store_->setInt("LastReward", 3);
    store_->setString("LastRewardTime", "2026-12-22T22:15:00");
    store_->setFloat("PlayerX", 4.5f);
    store_->setInt("TotalScore", 1200);
    // The same call removes an int, a string and a float, since the caller does not say which type
    // the key holds.
    for (const char* key : {"LastReward", "LastRewardTime", "PlayerX"}) store_->deleteKey(key);
    store_->deleteKey("DebugTime");  // never written: nothing happens

    // Reading after the reopen shows that the deletions reached the file and were not just dropped
    // from memory.
    ProgressStore& store = reopened();
    for (const char* key : {"LastReward", "LastRewardTime", "PlayerX", "DebugTime"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
        EXPECT_EQ(store.getInt(key), 0) << key;
        EXPECT_EQ(store.getFloat(key), 0.0f) << key;
        EXPECT_EQ(store.getString(key), "") << key;
    }
    EXPECT_EQ(store.getInt("TotalScore"), 1200);
}

TEST_P(ProgressStoreSemanticsTest, KeysAreComparedExactly) {
    // Near-misses of one key, and keys that would break SQL built from text.
    const std::vector<std::string> keys = {"Levels",
                                           "levels",
                                           "LEVELS",
                                           "Levels ",
                                           " Levels",
                                           "Levels0",
                                           "",
                                           "Lévels",
                                           "Level's",
                                           "'; DROP TABLE progress; --",
                                           "%",
                                           "_",
                                           std::string("Lev\0els", 7),
                                           std::string("Lev\0", 4)};
    // Each key gets its own number, starting at 1 because 0 would look like an absent key. If case
    // were ignored, "levels" would overwrite "Levels" and the first key would read 2 instead of 1.
    // The two keys with a zero byte are built with explicit lengths, as the constructor would
    // otherwise stop at that byte.
    for (size_t i = 0; i < keys.size(); ++i) store_->setInt(keys[i], static_cast<int>(i) + 1);
    ProgressStore& store = reopened();
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.getInt(keys[i]), static_cast<int>(i) + 1) << i;
    // A store that cut keys at a zero byte would have filed the last two under "Lev", which was
    // never written.
    EXPECT_EQ(store.getInt("Lev"), 0);
}

TEST_P(ProgressStoreSemanticsTest, ValuesRoundTripExactly) {
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // These values suffer if a float passes through rounded text: 0.1 and a third have no exact
    // binary form, and the smallest denormal is easily flushed to zero. The literal 16777217 is
    // one above 2 to the 24th and already becomes 16777216 as a float, so that is the value to get
    // back.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The text with a zero byte has an explicit length of 3, so a store that stopped at the zero
    // would return just "a".
    const std::string strings[] = {"", "Hello", "Grüße, 世界", std::string("a\0b", 3),
                                   std::string(100000, 'x')};
    for (size_t i = 0; i < std::size(ints); ++i) store_->setInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) store_->setFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i) store_->setString("s" + std::to_string(i), strings[i]);
    store_->setFloat("nan", std::numeric_limits<float>::quiet_NaN());

    ProgressStore& store = reopened();
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store.getInt("i" + std::to_string(i)), ints[i]);
    // Compares bit patterns because `==` treats 0 and minus 0 as equal and would miss a lost sign.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.getString("s" + std::to_string(i)), strings[i]);
    // NaN is kept out of the bit comparison: it has many patterns, and the test asks for no more
    // than that it is still a NaN.
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
}

TEST_P(ProgressStoreSemanticsTest, ZeroWrittenOverMinusZeroIsKept) {
    // Equal as floats, different as values: the second write must not be skipped.
    store_->setFloat("PlayerY", -0.0f);
    store_->setFloat("PlayerY", 0.0f);
    // Looks at the sign bit, since a comparison with 0.0f would also pass for the old minus zero.
    EXPECT_FALSE(std::signbit(reopened().getFloat("PlayerY")));
}

// --- The file on disk ---

TEST_F(ProgressStoreTest, OpensInMissingFoldersAndKeepsValuesAcrossRuns) {
    // None of the folders below the fixture's own exists yet, so opening has to create the whole
    // chain.
    std::string path = (folder_ / "a" / "b" / "velmora" / "progress.db").string();
    {
        ProgressStore store(path);
        EXPECT_EQ(store.path(), path);
        store.setInt("Levels", 4);
        store.setFloat("PlayerZ", -31.25f);
        store.setString("LastRewardTime", "2026-12-22T22:15:00.0000000");
    }
    // Capturing starts after the first store has closed, so the check for an empty log covers the
    // second run, in which an ordinary open must report nothing.
    LogCapture log;
    ProgressStore store(path);
    EXPECT_EQ(store.getInt("Levels"), 4);
    EXPECT_EQ(store.getFloat("PlayerZ"), -31.25f);
    EXPECT_EQ(store.getString("LastRewardTime"), "2026-12-22T22:15:00.0000000");
    EXPECT_EQ(store.recoveredCopy(), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ProgressStoreTest, ValueWrittenJustBeforeKillIsThereAfterReopen) {
    {
        // An earlier run leaves values behind, so the child has one to replace and one to delete,
        // and the test covers more than new keys.
        ProgressStore store(storePath());
        store.setInt("TotalScore", 1200);
        store.setInt("LastReward", 2);
    }
    const pid_t child = storekit::storeHeldByChild(storePath(), [](ProgressStore& store) {
        store.setInt("TotalScore", 2400);
        store.setFloat("PlayerX", 7.125f);
        store.setString("LastRewardTime", "2026-12-22T22:15:00");
        store.deleteKey("LastReward");
    });
    ASSERT_GT(child, 0) << "the child did not finish its writes";
    // SIGKILL cannot be caught, so the child's store is never closed. What the next open finds
    // must already have been handed over when each call returned.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the kill ended the child. Had it exited by itself, the store might have been
    // closed normally and the test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ProgressStore store(storePath());
    EXPECT_EQ(store.getInt("TotalScore"), 2400);
    EXPECT_EQ(store.getFloat("PlayerX"), 7.125f);
    EXPECT_EQ(store.getString("LastRewardTime"), "2026-12-22T22:15:00");
    EXPECT_FALSE(store.hasKey("LastReward"));
    EXPECT_EQ(store.recoveredCopy(), "");
}

// One kind of bad file. `damage` is a plain function pointer, so the lambdas below capture nothing
// and work from the path alone.
struct DamageCase {
    const char* name;
    // Puts a damaged store at `path`.
    void (*damage)(const fs::path& path);
};

// Makes the file large enough to be damaged past its start: 2000 values of 40 characters are 80000
// bytes before keys and overhead. The store closes on return, so callers may then edit the file.
void writeManyValues(const fs::path& path) {
    ProgressStore store(path.string());
    for (int i = 0; i < 2000; ++i) store.setString("Item" + std::to_string(i), std::string(40, 'v'));
}

const DamageCase kDamageCases[] = {
    {"GarbageBytes", [](const fs::path& path) { writeBytes(path, "not a database at all\x01\x02\xff\n"); }},
    {"GarbageOfAPageAndMore", [](const fs::path& path) { writeBytes(path, std::string(10000, '\x5a')); }},
    {"CorruptPage",
     [](const fs::path& path) {
         // Fills bytes 4096 to 11999 with 0xff and leaves the SQLite header at the front intact.
         // The file still looks like a database at first sight, and the damage shows when later
         // content is read.
         writeManyValues(path);
         std::string bytes = readBytes(path);
         ASSERT_GT(bytes.size(), 12000u);
         for (size_t i = 4096; i < 12000; ++i) bytes[i] = static_cast<char>(0xff);
         writeBytes(path, bytes);
     }},
    {"Truncated",
     [](const fs::path& path) {
         // Cutting the file in half keeps a valid header too, but pages that the rest of the
         // database refers to are gone.
         writeManyValues(path);
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"OtherProgramsDatabase",
     [](const fs::path& path) {
         // A sound SQLite file that lacks the progress table. It counts as unusable for this
         // store, yet its content must survive in the copy.
         runSql(path, "CREATE TABLE notes (id INTEGER, body TEXT); INSERT INTO notes VALUES (1, 'x');");
     }},
    {"StoreOfAnUnknownVersion",
     [](const fs::path& path) {
         {
             // The store itself creates the file, so the version number is all that differs from
             // one it would accept.
             ProgressStore store(path.string());
             store.setInt("Levels", 3);
         }
         runSql(path, "PRAGMA user_version=7;");
     }},
    {"StoreWithAnotherTableLayout",
     [](const fs::path& path) {
         // A table named progress does exist here, so a check for the name alone would let the
         // file through. Its columns are what give it away.
         runSql(path,
                "PRAGMA application_id=1447382093; PRAGMA user_version=1;"
                "CREATE TABLE progress (name TEXT, number INTEGER);");
     }},
};

class DamagedStoreTest : public ProgressStoreTest, public ::testing::WithParamInterface<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedStoreTest, DamagedFileIsKeptAsideUnchangedAndStoreStartsFresh) {
    GetParam().damage(storePath());
    // Taken after the damage and before the store opens the file, as the reference for the copy.
    const std::string original = readBytes(storePath());

    LogCapture log;
    // An optional lets the constructor run inside the no-throw assertion and the store be closed
    // by hand further down.
    std::optional<ProgressStore> store;
    ASSERT_NO_THROW(store.emplace(storePath()));

    const std::string copy = store->recoveredCopy();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(fs::path(copy).parent_path(), folder_);
    // `rfind` with position 0 can match at the very start alone, which makes this a test for the
    // prefix. The rest of the name is left open.
    EXPECT_EQ(fs::path(copy).filename().string().rfind("progress.db.damaged-20", 0), 0u) << copy;
    EXPECT_EQ(readBytes(copy), original);

    // Recovery is reported in exactly one line, which has to name both the store's path and the
    // copy, so that someone reading the log can find the old progress.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(storePath()), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(copy), std::string::npos) << log.lines()[0].text;

    EXPECT_FALSE(store->hasKey("Levels"));
    store->setInt("Levels", 2);
    // Closing and reopening shows that the replacement is a proper store: its value lasts, it is
    // not set aside in turn, and the copy is still untouched.
    store.reset();
    ProgressStore reopened(storePath());
    EXPECT_EQ(reopened.getInt("Levels"), 2);
    EXPECT_EQ(reopened.recoveredCopy(), "");
    EXPECT_EQ(readBytes(copy), original);
}

// Damages the same path twice in quick succession. The second copy needs a name of its own, or it
// would overwrite the first and lose whatever could still be saved from it.
TEST_F(ProgressStoreTest, SecondDamagedFileDoesNotReplaceTheFirstCopy) {
    writeBytes(storePath(), "first damage");
    // The temporary store closes at the end of this statement, so the next line can overwrite the
    // fresh file it created.
    std::string firstCopy = ProgressStore(storePath()).recoveredCopy();
    writeBytes(storePath(), "second damage");
    std::string secondCopy = ProgressStore(storePath()).recoveredCopy();

    ASSERT_FALSE(firstCopy.empty());
    ASSERT_FALSE(secondCopy.empty());
    EXPECT_NE(firstCopy, secondCopy);
    EXPECT_EQ(readBytes(firstCopy), "first damage");
    EXPECT_EQ(readBytes(secondCopy), "second damage");
}

TEST_F(ProgressStoreTest, FolderThatCannotBeCreatedThrowsNamingThePath) {
    // A regular file stands where a parent folder is needed, so creating the folders must fail,
    // for root as well.
    writeBytes(folder_ / "blocker", "a file where the folder should be");
    std::string path = (folder_ / "blocker" / "velmora" / "progress.db").string();
    try {
        ProgressStore store(path);
        FAIL() << "opened a store under a file";
    } catch (const std::runtime_error& e) {
        // The message must contain the full path of the store, not merely the part that could not
        // be created.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(readBytes(folder_ / "blocker"), "a file where the folder should be");
}

TEST_F(ProgressStoreTest, ReadOnlyFolderThrowsNamingThePath) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::path locked = folder_ / "locked";
    fs::create_directory(locked);
    // Read and execute without write lets the owner enter and list the folder but create nothing
    // in it. Root is not bound by this, hence the skip above.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    std::string path = (locked / "progress.db").string();
    try {
        ProgressStore store(path);
        FAIL() << "opened a store in a read-only folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    fs::permissions(locked, fs::perms::owner_all);
}

// Points both data folder variables and the working directory at the empty test folder. A file
// made at the default path or at a relative one would then land where the final check looks.
TEST_F(ProgressStoreTest, InMemoryStoreNeverTouchesDisk) {
    ScopedEnv home("HOME", folder_.c_str());
    ScopedEnv xdg("XDG_DATA_HOME", folder_.c_str());
    fs::path previous = fs::current_path();
    fs::current_path(folder_);
    {
        ProgressStore store;
        store.setInt("TotalScore", 300);
        store.setString("Name0", "x");
        store.deleteKey("Name0");
        EXPECT_EQ(store.getInt("TotalScore"), 300);
        EXPECT_EQ(store.path(), "");
    }
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(previous);
    EXPECT_TRUE(filesIn(folder_).empty());
}

TEST_F(ProgressStoreTest, DefaultPathFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins. When it is unset, empty or relative, the path falls back to
    // .local/share under HOME, so "relative/data" gives the same result as no value at all.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/velmora/progress.db"},
        {nullptr, "/home/me", "/home/me/.local/share/velmora/progress.db"},
        {"", "/home/me", "/home/me/.local/share/velmora/progress.db"},
        {"relative/data", "/home/me", "/home/me/.local/share/velmora/progress.db"},
    };
    for (const Case& c : cases) {
        // A null `xdg` stands for an unset variable, which is a different case from one set to an
        // empty string.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ProgressStore::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace vel
