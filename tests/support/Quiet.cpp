// Test output stays readable: the platform log goes to captures only.
#include "platform/Log.h"

namespace {
struct QuietLog {
    QuietLog() { vel::Log::setQuiet(true); }
} quietLog;
}  // namespace
