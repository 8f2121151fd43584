/*
 * Converts between moments, wall-clock fields and round-trip text. A value holds a UTC instant and
 * an offset, and the wall time is their sum, so writing adds the offset and reading subtracts it.
 * The reader walks one position through the text with helpers that return false on a mismatch, and
 * a mismatch gives an empty result.
 */
#include "menus/LocalDateTime.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace vel {

using namespace std::chrono;

namespace {

constexpr int kFractionDigits = 7;  // 100 ns ticks

Instant earliestInstant() {
    return Instant(sys_days(year(1) / January / 1));
}

minutes deviceOffsetAt(Instant instant) {
    // Flooring takes a moment before 1970 to the earlier second, where a plain cast would round it
    // toward 1970.
    const std::time_t t = static_cast<std::time_t>(floor<seconds>(instant).time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return minutes(0);
    return duration_cast<minutes>(seconds(local.tm_gmtoff));
}

// Reads exactly `count` digits at `pos`.
bool digits(const std::string& s, size_t& pos, int count, int& out) {
    // The position moves only on success; `out` may already hold some of the digits after a
    // failure.
    if (pos + static_cast<size_t>(count) > s.size()) return false;
    out = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos + static_cast<size_t>(i)];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    pos += static_cast<size_t>(count);
    return true;
}

bool expect(const std::string& s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

LocalDateTime::LocalDateTime() : instant_(earliestInstant()) {}

LocalDateTime LocalDateTime::now() {
    return atDeviceOffset(time_point_cast<Ticks>(system_clock::now()));
}

LocalDateTime LocalDateTime::atDeviceOffset(Instant instant) {
    return LocalDateTime(instant, deviceOffsetAt(instant));
}

LocalDateTime LocalDateTime::wallClock(int y, unsigned mo, unsigned d, int h, int mi, int s,
                                       minutes utcOffset) {
    const sys_days date{year(y) / month(mo) / day(d)};
    const Instant wall = Instant(date) + hours(h) + minutes(mi) + seconds(s);
    return LocalDateTime(wall - utcOffset, utcOffset);
}

std::string LocalDateTime::toRoundTrip() const {
    const Instant wall = instant_ + offset_;
    // Flooring to the day keeps the time since midnight from going negative for dates before 1970.
    const sys_days date = floor<days>(wall);
    const year_month_day ymd{date};
    const Ticks sinceMidnight = wall - date;
    const long long total = sinceMidnight.count();
    const long long perSecond = Ticks(seconds(1)).count();
    const long long secs = total / perSecond;
    const long long fraction = total % perSecond;
    const long long offsetMinutes = offset_.count();
    // The sign is printed apart from the digits, so -90 minutes gives "-01:30" rather than a minus
    // in both parts.
    const long long absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02lld:%02lld",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), secs / 3600, secs / 60 % 60, secs % 60, fraction,
                  offsetMinutes < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
    return buffer;
}

std::optional<LocalDateTime> LocalDateTime::parseRoundTrip(const std::string& s) {
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!digits(s, pos, 4, y) || !expect(s, pos, '-') || !digits(s, pos, 2, mo) || !expect(s, pos, '-') ||
        !digits(s, pos, 2, d) || !expect(s, pos, 'T') || !digits(s, pos, 2, h) || !expect(s, pos, ':') ||
        !digits(s, pos, 2, mi) || !expect(s, pos, ':') || !digits(s, pos, 2, sec))
        return std::nullopt;
    long long fraction = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int n = 0;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
            // An eighth digit is finer than a tick, so the text is refused, not rounded.
            if (++n > kFractionDigits) return std::nullopt;
            fraction = fraction * 10 + (s[pos++] - '0');
        }
        if (n == 0) return std::nullopt;
        // Pads to whole ticks: ".5" has one digit, and six more multiplications turn 5 into
        // 5000000 ticks, half a second.
        for (; n < kFractionDigits; ++n) fraction *= 10;
    }
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // The date must be checked before it is converted to days below; this turns away 30 February,
    // and also a leap second written as 60.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    const Instant wall = Instant(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(sec) + Ticks(fraction);

    if (pos == s.size()) {
        // No offset: the device's wall clock. Its offset is the one in force near that wall time.
        const minutes guess = deviceOffsetAt(wall);
        // The first guess reads the wall time as if it were UTC and can fall on the wrong side of
        // a clock change. Say +01:00 becomes +02:00 at 01:00 UTC: wall time 01:30 that day guesses
        // +02:00, but looking up 23:30 UTC of the day before gives the right +01:00.
        const minutes offset = deviceOffsetAt(wall - guess);
        return LocalDateTime(wall - offset, offset);
    }
    if (s[pos] == 'Z' && pos + 1 == s.size()) return LocalDateTime(wall, minutes(0));
    if (s[pos] != '+' && s[pos] != '-') return std::nullopt;
    const bool negative = s[pos] == '-';
    ++pos;
    int oh = 0, om = 0;
    if (!digits(s, pos, 2, oh) || !expect(s, pos, ':') || !digits(s, pos, 2, om) || pos != s.size())
        return std::nullopt;
    if (oh > 14 || om > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-03:30" is -210 minutes.
    const minutes offset = (negative ? -1 : 1) * (hours(oh) + minutes(om));
    return LocalDateTime(wall - offset, offset);
}

}  // namespace vel
