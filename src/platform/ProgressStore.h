#pragma once
// The player's progress: int, 32-bit float and string values under exact, case-sensitive keys,
// kept in one SQLite file per installation.
//  - An absent key, or one that holds another type, reads as that type's zero (0, 0.0f, "").
//  - Reads come from an in-memory cache; a write is durable on disk when the call returns.
//  - A damaged or unreadable file is never overwritten or deleted: it is moved aside as a dated
//    copy, the error names both files, and the store starts fresh.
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
