// The calendar's date-time: its round-trip text, and what the text reader takes and refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "menus/LocalDateTime.h"

namespace vel::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// One tick is the last of the seven fraction digits, 100 nanoseconds: 1234567 ticks are written as
// .1234567. An offset of -330 minutes becomes -05:30, and the offset is written as +00:00 even
// when it is zero.
TEST(LocalTime, WritesTheRoundTripFormWithSevenFractionDigitsAndTheOffset) {
    struct Case {
        LocalDateTime time;
        const char* text;
    };
    const Case cases[] = {
        {LocalDateTime::wallClock(2026, 12, 22, 23, 4, 26, minutes(60)), "2026-12-22T23:04:26.0000000+01:00"},
        {LocalDateTime::wallClock(2027, 1, 1, 0, 0, 0, minutes(-330)) + Ticks(1234567),
         "2027-01-01T00:00:00.1234567-05:30"},
        {LocalDateTime::wallClock(2028, 2, 29, 8, 30, 0, minutes(0)), "2028-02-29T08:30:00.0000000+00:00"},
        {LocalDateTime::earliest(), "0001-01-01T00:00:00.0000000+00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.time.toRoundTrip(), c.text);
        const auto back = LocalDateTime::parseRoundTrip(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->instant(), c.time.instant()) << c.text;
        // The instant alone would not show a lost offset, so the text is compared as well.
        EXPECT_EQ(back->toRoundTrip(), c.text);
    }
}

// Differences are taken between moments and not between clock readings: 03:30 at +02:00 and 01:30
// at Z are both 01:30 UTC. The second text also shows that the fraction may be left out.
TEST(LocalTime, TheSameMomentInTwoOffsetsIsOneMoment) {
    const auto berlin = LocalDateTime::parseRoundTrip("2027-03-28T03:30:00.0000000+02:00");
    const auto london = LocalDateTime::parseRoundTrip("2027-03-28T01:30:00Z");
    ASSERT_TRUE(berlin && london);
    EXPECT_EQ(*berlin - *london, Ticks::zero());
    EXPECT_EQ(*berlin + hours(24) - *london, hours(24));
}

TEST(LocalTime, ATextWithoutAnOffsetIsTheDevicesWallClock) {
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    // A POSIX zone rule whose sign runs the other way: CET-1 means one hour ahead of UTC. Summer
    // time, two hours ahead, lasts from the last Sunday in March to the last Sunday in October.
    // tzset() makes the C library take the rule over.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const auto summer = LocalDateTime::parseRoundTrip("2027-06-15T12:00:00");
    const auto winter = LocalDateTime::parseRoundTrip("2027-01-15T12:00:00.5");
    const LocalDateTime now = LocalDateTime::now();
    // The zone belongs to the whole process, so it is put back before the first assertion; a
    // failing ASSERT leaves the function and would hand this zone on to later tests.
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_TRUE(summer && winter);
    EXPECT_EQ(summer->toRoundTrip(), "2027-06-15T12:00:00.0000000+02:00");
    EXPECT_EQ(winter->toRoundTrip(), "2027-01-15T12:00:00.5000000+01:00");
    const minutes offset = now.utcOffset();
    EXPECT_TRUE(offset == minutes(60) || offset == minutes(120));
}

TEST(LocalTime, TheDevicesClockReadsBackExactly) {
    const LocalDateTime now = LocalDateTime::now();
    const auto back = LocalDateTime::parseRoundTrip(now.toRoundTrip());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->instant(), now.instant());
}

// The reader takes the whole text or nothing. Besides malformed texts it refuses days that do not
// exist, such as 30 February, hour 24, an eighth fraction digit, an offset of 15 hours and the
// year 0.
TEST(LocalTime, TextsThatAreNotSuchADateTimeAreRefused) {
    for (const char* text : {"", "yesterday", "2027-06-15", "2027-06-15 12:00:00", "2027-13-01T00:00:00",
                             "2027-02-30T00:00:00", "2027-06-15T24:00:00", "2027-06-15T12:60:00",
                             "2027-06-15T12:00:00.", "2027-06-15T12:00:00.12345678", "2027-06-15T12:00:00+2",
                             "2027-06-15T12:00:00+15:00", "2027-06-15T12:00:00Zjunk", "0000-01-01T00:00:00"})
        EXPECT_FALSE(LocalDateTime::parseRoundTrip(text)) << '"' << text << '"';
}

// Minus 30:59 gives -30 and not -31, so a negative span loses its minutes just as a positive one
// does. totalHours keeps them as a fraction.
TEST(LocalTime, WholeHoursTruncateTowardZero) {
    EXPECT_EQ(wholeHours(hours(30) + minutes(59)), 30);
    EXPECT_EQ(wholeHours(-(hours(30) + minutes(59))), -30);
    EXPECT_DOUBLE_EQ(totalHours(hours(36) + minutes(30)), 36.5);
}

}  // namespace
}  // namespace vel::test
