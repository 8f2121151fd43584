// The progress store under faults: open errors that are not damage, two games on one folder,
// stored values of the wrong shape, and groups of writes cut by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/StoreTestKit.h"

namespace vel {
namespace {

using namespace storekit;
namespace fs = std::filesystem;

// A child process that runs `body` and hands its text back through a pipe.
struct ChildResult {
    // Stays -1 when the pipe cannot be made or a signal ended the child, so neither case passes
    // for one of the body's own exit codes.
    int exitCode = -1;
    std::string text;
};

// Runs `body` in a forked copy of the test, so a lowered resource limit ends with that process and
// leaves the test runner as it was. The body's return value becomes the exit code, and whatever it
// put in the string travels back through the pipe.
ChildResult runInChild(const std::function<int(std::string&)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string text;
        // Remains 99 if the body throws. The exception is swallowed here because it must not
        // unwind into the test framework's frames, which the child also inherited.
        int code = 99;
        try {
            code = body(text);
        } catch (...) {
        }
        if (!text.empty() && write(fds[1], text.data(), text.size()) < 0) code = 98;
        // `_exit` skips the exit handlers and buffered output copied from the parent, which would
        // otherwise run or print twice.
        _exit(code);
    }
    // The parent must drop its own write end, or the read below would never see the end of the
    // pipe. Reading comes before `waitpid`, so a child with more text than the pipe holds is not
    // left blocked while the parent waits for it.
    close(fds[1]);
    ChildResult result;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// In the child: opens the store and reports why it could not (exit 0), or that it opened (exit 1).
// `lift` takes the fault away before the report is made (the sanitizers need file handles too).
int openExpectingRefusal(const std::string& path, std::string& why, const std::function<void()>& lift) {
    try {
        ProgressStore store(path);
        return 1;
    } catch (const std::exception& e) {
        // The message was composed when the exception was thrown, so lifting the fault now cannot
        // change the cause it names.
        lift();
        why = e.what();
        return 0;
    }
}

bool hasDamagedCopy(const fs::path& folder) {
    for (const std::string& name : filesIn(folder))
        if (name.find(".damaged-") != std::string::npos) return true;
    return false;
}

// One way of making an open fail. `apply` is a plain function pointer, so its lambdas cannot
// capture and get the store's path as an argument.
struct OpenFault {
    const char* name;
    bool needsNonRoot;
    // Applied in the child before it opens the store.
    void (*apply)(const fs::path& store);
    const char* cause;  // what the message says about why
};

const OpenFault kOpenFaults[] = {
    // The disk is full: no file may grow, so SQLite cannot make its shared-memory file.
    {"FullDisk", false,
     [](const fs::path&) {
         // Going over the file size limit raises SIGXFSZ, which by default kills the process. With
         // the signal ignored the write fails with EFBIG instead, whose text is the cause expected
         // below. The limit does not apply to pipes, so the child can still report.
         signal(SIGXFSZ, SIG_IGN);
         rlimit limit{0, 0};
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     "File too large"},
    // No file handle left to open the store with.
    {"NoFileHandles", false,
     [](const fs::path&) {
         // `dup` returns the lowest free descriptor, which shows where the next open would land.
         // The limit bounds descriptor numbers, not how many are open: with `next` at 3 it becomes
         // 5, and numbers from 5 up are refused.
         int next = dup(0);
         close(next);
         // Two handles spare: the lock file and the store file open, its log files cannot.
         rlimit limit;
         getrlimit(RLIMIT_NOFILE, &limit);
         // Just the soft limit is lowered. The hard one stays, so the child may raise the soft
         // limit again when it lifts the fault.
         limit.rlim_cur = static_cast<rlim_t>(next + 2);
         setrlimit(RLIMIT_NOFILE, &limit);
     },
     "Too many open files"},
    {"NoPermission", true, [](const fs::path& store) { chmod(store.c_str(), 0); }, "ermission denied"},
};

class StoreOpenFaultTest : public ProgressStoreTest, public ::testing::WithParamInterface<OpenFault> {};

// Each row becomes a test of its own, with `name` as suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, StoreOpenFaultTest, ::testing::ValuesIn(kOpenFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes a good store, lets a child fail to open it under the fault, then compares the file byte
// for byte and opens it again. An error of the surroundings must not be taken for damage, since
// that would move the player's sound progress aside.
TEST_P(StoreOpenFaultTest, AnOpenErrorThatIsNotDamageNamesFileAndCauseAndTouchesNothing) {
    const OpenFault& fault = GetParam();
    if (fault.needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root opens files without permission";
    {
        // The block closes this store before its bytes are read and before the child tries the
        // same path, so that the fault is what stops the child.
        ProgressStore store(storePath());
        store.setInt("TotalScore", 2400);
        store.setInt("Levels", 3);
    }
    const std::string original = readBytes(storePath());

    ChildResult child = runInChild([&](std::string& why) {
        // The limits are read before the fault is applied, because afterwards the lowered value
        // would be all there is to restore.
        rlimit handles;
        getrlimit(RLIMIT_NOFILE, &handles);
        fault.apply(storePath());
        return openExpectingRefusal(storePath(), why, [&] { setrlimit(RLIMIT_NOFILE, &handles); });
    });
    // A file mode outlives the child that set it, unlike its resource limits. Without this the
    // parent could not read the file back after the permission fault.
    chmod(storePath().c_str(), 0644);

    // Exit 1 means the store opened, 98 that the report could not be written, 99 that something
    // other than a standard exception escaped.
    ASSERT_EQ(child.exitCode, 0) << "the store opened, or was moved aside: " << child.text;
    EXPECT_NE(child.text.find(storePath()), std::string::npos) << child.text;
    EXPECT_NE(child.text.find(fault.cause), std::string::npos) << child.text;
    EXPECT_FALSE(hasDamagedCopy(folder_));
    EXPECT_EQ(readBytes(storePath()), original);

    ProgressStore store(storePath());
    EXPECT_EQ(store.getInt("TotalScore"), 2400);
    EXPECT_EQ(store.getInt("Levels"), 3);
    EXPECT_EQ(store.recoveredCopy(), "");
}

// The first game is a child process that keeps its store open. It ends by SIGKILL, so no
// destructor runs, and the claim on the folder has to vanish with the process instead of leaving a
// stale lock behind.
TEST_F(ProgressStoreTest, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstCloses) {
    const pid_t first = storekit::storeHeldByChild(
        storePath(), [](ProgressStore& store) { store.setInt("TotalScore", 1200); });
    ASSERT_GT(first, 0) << "the first game did not open its store";

    try {
        ProgressStore second(storePath());
        ADD_FAILURE() << "a second game opened the same store";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(storePath()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("in use by another game"), std::string::npos) << e.what();
    }

    kill(first, SIGKILL);
    // Waiting makes sure the first game is gone, and its open files with it, before the store is
    // opened again.
    waitpid(first, nullptr, 0);
    ProgressStore store(storePath());
    EXPECT_EQ(store.getInt("TotalScore"), 1200);
    EXPECT_FALSE(hasDamagedCopy(folder_));
}

// Races six processes to create the same store. Exit 0 means a game opened and wrote, 1 that it
// was refused with the in-use message, 2 that it failed with another runtime error, and 4 that the
// starting pipe could not be read.
TEST_F(ProgressStoreTest, GamesStartingTogetherOnAFreshFolderEachOpenItOrAreRefusedCleanly) {
    constexpr int kGames = 6;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> games;
    for (int i = 0; i < kGames; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            char start;
            // Nothing is ever written to this pipe. The read blocks until the last write end is
            // closed and then returns 0, which is why each child first closes its own copy of
            // `go[1]`.
            if (read(go[0], &start, 1) < 0) _exit(4);
            try {
                ProgressStore store(storePath());
                store.setInt("Game" + std::to_string(i), 1);
                // Holding the store for a while makes the games overlap, so that some are likely
                // to meet a store in use.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                _exit(0);
            } catch (const std::runtime_error& e) {
                _exit(std::string(e.what()).find("in use by another game") != std::string::npos ? 1 : 2);
            }
        }
        games.push_back(child);
    }
    close(go[0]);
    close(go[1]);  // every game starts at once
    int opened = 0;
    for (pid_t child : games) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_LE(WEXITSTATUS(status), 1) << "a game failed otherwise than being refused";
        if (WEXITSTATUS(status) == 0) ++opened;
    }
    // More than one game may succeed, as a later one can open the store after an earlier one has
    // exited.
    EXPECT_GE(opened, 1);
    ProgressStore store(storePath());
    int written = 0;
    // A missing key reads as 0, so the sum counts the games whose write survived. With two opened
    // and four refused it must be 2.
    for (int i = 0; i < kGames; ++i) written += store.getInt("Game" + std::to_string(i));
    EXPECT_EQ(written, opened);
    EXPECT_FALSE(hasDamagedCopy(folder_));
}

// Plants rows the store's own setters would not write, then checks that each is treated as missing
// and logged while the good value beside it still reads.
TEST_F(ProgressStoreTest, StoredValuesThatDoNotFitTheirTypeAreLoggedAndReadAsAbsent) {
    struct Case {
        const char* key;
        int type;  // as stored: 0 int, 1 float, 2 text
        const char* value;
    };
    // `value` is pasted into the statement as an SQL literal, hence the inner quotes around abc.
    // 99999999999 is beyond the int maximum of 2147483647, and 1e300 is beyond the largest float,
    // about 3.4e38.
    const Case cases[] = {
        {"TooLarge", 0, "99999999999"}, {"TooSmall", 0, "-99999999999"}, {"WordForInt", 0, "'abc'"},
        {"WordForFloat", 1, "'abc'"},   {"HugeFloat", 1, "1e300"},       {"NumberForText", 2, "5"},
    };
    {
        ProgressStore store(storePath());
        store.setInt("TotalScore", 1200);
    }
    for (const Case& c : cases)
        runSql(storePath(), "INSERT INTO progress VALUES (CAST('" + std::string(c.key) + "' AS BLOB), " +
                                std::to_string(c.type) + ", " + c.value + ")");

    LogCapture log;
    ProgressStore store(storePath());
    EXPECT_EQ(store.getInt("TotalScore"), 1200);
    for (const Case& c : cases) {
        EXPECT_FALSE(store.hasKey(c.key)) << c.key;
        EXPECT_EQ(store.getInt(c.key), 0) << c.key;
        EXPECT_EQ(store.getFloat(c.key), 0.0f) << c.key;
        EXPECT_EQ(store.getString(c.key), "") << c.key;
        EXPECT_TRUE(log.contains("\"" + std::string(c.key) + "\"", LogLevel::Error)) << c.key;
    }
    // A few unusable rows do not make the file damaged, so it must not have been set aside.
    EXPECT_EQ(store.recoveredCopy(), "");
}

// The daily prize's three keys, as one group.
void claimDay(ProgressStore& store, int day) {
    // All three values derive from `day`, so a mix of two groups shows at once: day 3 goes with
    // 300 and "claimed 3".
    store.writeTogether([&] {
        store.setInt("LastReward", day);
        store.setInt("TotalScore", day * 100);
        store.setString("LastRewardTime", "claimed " + std::to_string(day));
    });
}

// The variable allows longer runs. Unset gives 20 rounds, and text that is not a number, which
// `atoi` reads as 0, gives 1.
int killCount() {
    const char* text = std::getenv("VELMORA_STORE_KILLS");
    return text ? std::max(1, std::atoi(text)) : 20;
}

// In each round a child writes groups without end and acknowledges each through a pipe after it
// returns. The parent kills it at an arbitrary moment, opens the store itself and checks that the
// three keys agree and that no acknowledged day is missing.
TEST_F(ProgressStoreTest, KilledWhileWritingAGroupTheNextRunSeesAllOfItOrNone) {
    // The fixed seed repeats the same waits in each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(7);
    int acknowledged = 0, lost = 0, kills = 0;
    for (int round = 0; round < killCount(); ++round) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            try {
                ProgressStore store(storePath());
                // Carries on from the day the previous round left, so the days keep rising across
                // kills.
                for (int day = store.getInt("LastReward") + 1;; ++day) {
                    claimDay(store, day);
                    if (write(acks[1], &day, sizeof day) != sizeof day) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
        }
        close(acks[1]);
        int last = 0;
        // Waits for 1 to 4 groups. At least one is needed so that the first round finds a claimed
        // day in the store.
        const int wanted = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < wanted; ++i) ASSERT_EQ(read(acks[0], &last, sizeof last), sizeof last);
        acknowledged += wanted;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        kill(child, SIGKILL);
        // Acknowledgements already in the pipe count too: those writes had returned.
        int more;
        // Ends when the pipe is empty and its write end has closed with the child's death.
        while (read(acks[0], &more, sizeof more) == sizeof more) {
            last = more;
            ++acknowledged;
        }
        close(acks[0]);
        waitpid(child, nullptr, 0);
        ++kills;

        ProgressStore store(storePath());
        const int day = store.getInt("LastReward");
        ASSERT_EQ(store.recoveredCopy(), "");
        ASSERT_EQ(store.getInt("TotalScore"), day * 100) << "torn group after kill " << kills;
        ASSERT_EQ(store.getString("LastRewardTime"), "claimed " + std::to_string(day))
            << "torn group after kill " << kills;
        // A day above `last` is fine, since the kill can fall between the commit and the
        // acknowledgement. With `last` at 5, a stored 6 passes and a stored 4 counts as lost.
        if (day < last) ++lost;
    }
    EXPECT_EQ(lost, 0);
    RecordProperty("kills", kills);
    std::printf("%d kills, %d acknowledged groups, %d lost\n", kills, acknowledged, lost);
}

TEST_F(ProgressStoreTest, WritesGroupedTogetherReachTheDiskOnlyWhenTheGroupEnds) {
    // Held in an optional so that it can be closed by hand before the same path is opened again
    // below.
    std::optional<ProgressStore> opened(std::in_place, storePath());
    ProgressStore& store = *opened;
    store.setInt("LastReward", 1);
    std::string seenInside;
    store.writeTogether([&] {
        store.setInt("LastReward", 2);
        store.writeTogether([&] { store.setInt("TotalScore", 300); });  // joins the outer group
        store.deleteKey("DebugTime");
        // Another reader of the file sees nothing of the group yet.
        sqlite3* db = nullptr;
        // A separate read-only connection sees committed data alone, so it shows what a crash at
        // this point would leave.
        ASSERT_EQ(sqlite3_open_v2(storePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM progress WHERE CAST(key AS TEXT) = 'TotalScore'", -1,
                           &query, nullptr);
        // If the query yields no row, `seenInside` never becomes "0" and the check below fails, so
        // a broken query is not mistaken for an invisible write.
        if (sqlite3_step(query) == SQLITE_ROW) seenInside = std::to_string(sqlite3_column_int(query, 0));
        sqlite3_finalize(query);
        sqlite3_close(db);
        EXPECT_EQ(store.getInt("LastReward"), 2);  // the game itself reads its writes at once
    });
    EXPECT_EQ(seenInside, "0");
    opened.reset();
    ProgressStore reopened(storePath());
    EXPECT_EQ(reopened.getInt("LastReward"), 2);
    EXPECT_EQ(reopened.getInt("TotalScore"), 300);
}

}  // namespace
}  // namespace vel
