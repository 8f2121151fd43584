#pragma once
// The player's progress: int, 32-bit float and string values under exact, case-sensitive keys,
// kept in one SQLite file per installation.
//  - An absent key, or one that holds another type, reads as that type's zero (0, 0.0f, "").
//  - Reads come from an in-memory cache; a write is durable on disk when the call returns.
//  - A damaged file (not a database, corrupt, failing its integrity check, not ours) is never
//    overwritten or deleted: it is moved aside as a dated copy, the error names both files, and the
//    store starts fresh. Any other failure to open (full disk, no permission, no file handles, I/O
//    error) throws, naming the file and the cause, and touches nothing.
//  - One store per file at a time: a second store on the same file, in this process or another
//    game, is refused while the first is open (a lock file beside the store).
//  - A stored value that does not fit its type (an int out of range, text where a number belongs)
//    is logged with its key and reads as absent.
#include <functional>
#include <memory>
#include <string>

namespace vel {

class ProgressStore {
  public:
    // Opens (or creates) the store at `path`; creates missing parent folders.
    explicit ProgressStore(const std::string& path);
    // An in-memory store that is never written to disk (tools, some tests).
    ProgressStore();
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);

    // Runs `writes` and puts every value it sets or deletes on disk in one transaction: after a
    // crash or kill the next run sees all of them or none. Nested calls join the outer group.
    void writeTogether(const std::function<void()>& writes);

    const std::string& path() const;
    // When the file on disk was damaged at open: where the damaged copy was kept; else empty.
    const std::string& recoveredCopy() const;

    // $XDG_DATA_HOME/velmora/progress.db, or ~/.local/share/velmora/progress.db.
    static std::string defaultPath();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vel
