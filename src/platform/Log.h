#pragma once
// The platform log: information and error lines, to stderr and (when opened) a log file.
// Tests install a capture to read what the game wrote.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void info(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Lines also go to this file (appended); empty path closes it.
    static void openFile(const std::string& path);
    // Silences stderr (tests keep their output readable); the capture still sees every line.
    static void setQuiet(bool quiet);
    static bool quiet();
};

// Records every log line while it lives; captures nest.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text, LogLevel level) const;
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace vel
