/*
 * Sends each line to the live captures, to stderr unless quiet, and to the log file if one is
 * open. The captures form a linked stack with gCapture at the innermost, and each one puts its
 * predecessor back when it ends.
 */
#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace vel {
namespace {
LogCapture* gCapture = nullptr;
bool gQuiet = false;
std::ofstream& logFile() {
    static std::ofstream file;
    return file;
}
}  // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    // Outer captures get the line too, so nesting one hides nothing from them.
    for (LogCapture* c = gCapture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
    const char* prefix = level == LogLevel::Error ? "[error] " : "[info] ";
    if (!gQuiet) std::cerr << prefix << text << '\n';
    // endl flushes each line, so it has left the program's buffer if the game crashes next.
    if (logFile().is_open()) logFile() << prefix << text << std::endl;
}

void Log::openFile(const std::string& path) {
    // Opening a stream that is already open would fail, hence the close first.
    if (logFile().is_open()) logFile().close();
    if (!path.empty()) logFile().open(path, std::ios::app);
}
void Log::setQuiet(bool quiet) {
    gQuiet = quiet;
}
bool Log::quiet() {
    return gQuiet;
}

LogCapture::LogCapture() : previous_(gCapture) {
    gCapture = this;
}
LogCapture::~LogCapture() {
    // Captures are scoped, so the innermost one is always the one going away.
    gCapture = previous_;
}
bool LogCapture::contains(std::string_view text, LogLevel level) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}
bool LogCapture::contains(std::string_view text) const {
    return contains(text, LogLevel::Info) || contains(text, LogLevel::Error);
}
// Counts matching lines of both levels; a line that holds the text twice counts once.
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace vel
