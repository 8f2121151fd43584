#pragma once
// A moment on the device's clock, in 100 ns ticks, with the local offset from UTC it was read at.
// Spans between moments are taken between the moments themselves, so moving to another time zone
// or into daylight-saving time does not bring the next daily prize an hour closer.
//  - The round-trip text "2026-12-22T23:04:26.1234567+01:00" reads back to the same moment.
//  - Years 1 to 9999 only; the default value is the earliest of them, 0001-01-01T00:00:00.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vel {

// A span of time in 100 ns ticks.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using Instant = std::chrono::sys_time<Ticks>;

class LocalDateTime {
  public:
    LocalDateTime();
    LocalDateTime(Instant instant, std::chrono::minutes utcOffset) : instant_(instant), offset_(utcOffset) {}

    // The device's clock now, with the offset in force here.
    static LocalDateTime now();
    // The moment `instant`, with the device's offset at that moment.
    static LocalDateTime atDeviceOffset(Instant instant);
    static LocalDateTime earliest() { return LocalDateTime(); }
    // The wall-clock time given in the offset `utcOffset` (tests and the text reader).
    static LocalDateTime wallClock(int year, unsigned month, unsigned day, int hour, int minute, int second,
                                   std::chrono::minutes utcOffset);

    Instant instant() const { return instant_; }
    std::chrono::minutes utcOffset() const { return offset_; }

    std::string toRoundTrip() const;
    // Reads the round-trip text; a "Z" or a missing offset are also taken (a missing one means the
    // device's offset). Empty when the text is not such a date-time.
    static std::optional<LocalDateTime> parseRoundTrip(const std::string& text);

    // Later or earlier by `span`, in the same offset.
    LocalDateTime operator+(Ticks span) const { return LocalDateTime(instant_ + span, offset_); }
    LocalDateTime operator-(Ticks span) const { return LocalDateTime(instant_ - span, offset_); }
    Ticks operator-(const LocalDateTime& earlier) const { return instant_ - earlier.instant_; }
    bool operator==(const LocalDateTime& o) const { return instant_ == o.instant_; }

  private:
    Instant instant_;
    std::chrono::minutes offset_{0};
};

// Whole hours of a span, truncated toward zero.
inline long long wholeHours(Ticks span) {
    return std::chrono::duration_cast<std::chrono::hours>(span).count();
}
// A span's total hours with their fraction.
inline double totalHours(Ticks span) {
    return std::chrono::duration<double, std::ratio<3600>>(span).count();
}

}  // namespace vel
