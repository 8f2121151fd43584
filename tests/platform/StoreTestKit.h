#pragma once
// What the progress store's tests share: a temporary folder per test, raw file and SQL access to
// build stores the game did not write, and environment variables set for one scope.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/ProgressStore.h"

namespace vel::storekit {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
    return names;
}

// Runs SQL on a file directly, to build stores that the game did not write.
inline void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A game in another process: it opens the store at `path`, runs `writes` on it and then waits,
// store open, to be killed. Returns its pid once the writes are done (a write acknowledged by
// the store has returned), or -1 when the child could not open the store or write.
inline pid_t storeHeldByChild(const std::string& path, const std::function<void(ProgressStore&)>& writes) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(ready[0]);
        try {
            ProgressStore store(path);
            writes(store);
            char done = 1;
            if (write(ready[1], &done, 1) != 1) _exit(3);
            for (;;) pause();
        } catch (...) {
            _exit(2);
        }
    }
    close(ready[1]);
    char done = 0;
    const bool wrote = read(ready[0], &done, 1) == 1;
    close(ready[0]);
    if (!wrote) {
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class ProgressStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        wasQuiet_ = Log::quiet();
        Log::setQuiet(true);
    }
    void TearDown() override {
        Log::setQuiet(wasQuiet_);
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }
    std::string storePath() const { return (folder_ / "progress.db").string(); }

    fs::path folder_;
    bool wasQuiet_ = false;
};

}  // namespace vel::storekit
