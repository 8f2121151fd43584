// The UI's drawing logic without a window: filled images, text layout, placeholder icons.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/UiDraw.h"
#include "platform/sdl/UiFill.h"
#include "platform/sdl/UiTextLayout.h"

namespace vel::test {
namespace {

using ui::fillTriangles;
using ui::triangleArea;

// Checks the UI's drawing maths on plain values: triangles for partly filled images, line breaking
// and alignment of text, and the icon or letters that stand in for a picture. The fill tests share
// this bar, whose area is 8000, centre (200, 70) and bottom edge 90. The text tests pass in a
// measuring function with a fixed character width, so line widths can be counted by hand and no
// font is needed.
constexpr Rect kBar{100.0f, 50.0f, 200.0f, 40.0f};

TEST(FilledImage, CoversItsFillAmountOfTheRectangle) {
    struct Case {
        FillMethod method;
        float amount;
    } cases[] = {{FillMethod::Horizontal, 0.3f}, {FillMethod::Vertical, 0.3f},
                 {FillMethod::Horizontal, 1.0f}, {FillMethod::Radial360, 0.125f},
                 {FillMethod::Radial360, 0.25f}, {FillMethod::Radial360, 0.5f},
                 {FillMethod::Radial360, 0.75f}, {FillMethod::Radial360, 1.0f}};
    const float whole = kBar.width * kBar.height;
    // The radial sweep follows the bar's proportions, not true angles: an eighth must end at the
    // top right corner, giving a triangle of 100 x 20 / 2 = 1000, which is 8000 / 8. A true 45
    // degrees would cover only 200 on a bar this wide.
    for (const Case& c : cases)
        EXPECT_NEAR(triangleArea(fillTriangles(kBar, c.method, c.amount)), whole * c.amount, 0.01f)
            << static_cast<int>(c.method) << " at " << c.amount;
}

TEST(FilledImage, HorizontalGrowsFromTheLeftAndVerticalFromTheBottomWithTheirPictureCut) {
    for (const ui::FillVertex& v : fillTriangles(kBar, FillMethod::Horizontal, 0.25f)) {
        EXPECT_LE(v.position.x, kBar.x + 50.0f + 1e-3f);
        EXPECT_LE(v.uv.x, 0.25f + 1e-6f);  // the left quarter of the picture, not all of it squeezed
    }
    for (const ui::FillVertex& v : fillTriangles(kBar, FillMethod::Vertical, 0.25f)) {
        // A quarter of the height is 10 pixels, so nothing lies above y = 80. Picture v also runs
        // downward, which makes the bottom quarter start at 0.75.
        EXPECT_GE(v.position.y, kBar.yMax() - 10.0f - 1e-3f);
        EXPECT_GE(v.uv.y, 0.75f - 1e-6f);
    }
}

TEST(FilledImage, RadialSweepsClockwiseFromTheTop) {
    // A quarter is the top right quadrant: nothing left of the centre or below it.
    for (const ui::FillVertex& v : fillTriangles(kBar, FillMethod::Radial360, 0.25f)) {
        EXPECT_GE(v.position.x, kBar.center().x - 1e-3f);
        EXPECT_LE(v.position.y, kBar.center().y + 1e-3f);
    }
}

TEST(FilledImage, EmptyOutOfRangeAndNotANumberAreHeldWithinZeroToOne) {
    EXPECT_TRUE(fillTriangles(kBar, FillMethod::Radial360, 0.0f).empty());
    EXPECT_TRUE(fillTriangles(kBar, FillMethod::Horizontal, -2.0f).empty());
    // Comparisons with NaN are false, so an ordinary clamp can let it through; here it has to
    // count as empty.
    EXPECT_TRUE(fillTriangles(kBar, FillMethod::Horizontal, std::nanf("")).empty());
    EXPECT_NEAR(triangleArea(fillTriangles(kBar, FillMethod::Vertical, 7.0f)), kBar.width * kBar.height,
                0.01f);
    // A rectangle without width gives no triangles even at full amount.
    EXPECT_TRUE(fillTriangles({0, 0, 0, 10}, FillMethod::Horizontal, 1.0f).empty());
}

// Every character 10 pixels wide.
float monospace(const std::string& s) {
    return 10.0f * static_cast<float>(s.size());
}

std::vector<std::string> texts(const std::vector<ui::TextLine>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(l.text);
    return out;
}

TEST(TextLayout, WrapsAtSpacesToTheWidthAndKeepsExplicitLineBreaks) {
    // 120 pixels hold 12 characters. "Hunt what" takes 9, and adding " the" would make 13, so the
    // line breaks there.
    const auto lines = ui::layoutText("Hunt what the level asks for\nnow", {0, 0, 120, 100},
                                      TextAnchor::UpperLeft, true, 20.0f, monospace);
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"Hunt what", "the level", "asks for", "now"}));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_FLOAT_EQ(lines[i].position.y, 20.0f * static_cast<float>(i));
}

TEST(TextLayout, AWordLongerThanTheWidthGetsALineOfItsOwnAndNoWrapKeepsOneLine) {
    // Only 5 characters fit, yet the word of 12 is neither split nor dropped: it overflows on its
    // own line, and wrapping resumes after it.
    EXPECT_EQ(texts(ui::layoutText("a unbelievably b", {0, 0, 50, 50}, TextAnchor::UpperLeft, true, 10.0f,
                                   monospace)),
              (std::vector<std::string>{"a", "unbelievably", "b"}));
    EXPECT_EQ(texts(ui::layoutText("a unbelievably b", {0, 0, 50, 50}, TextAnchor::UpperLeft, false, 10.0f,
                                   monospace)),
              (std::vector<std::string>{"a unbelievably b"}));
}

TEST(TextLayout, EachLineIsAlignedOnItsOwnInsideTheRectangle) {
    struct Case {
        TextAnchor anchor;
        // The lines are 90 and 20 pixels wide and together 40 high. Centred in the 200 x 100
        // rectangle at (10, 20), the first starts at (65, 50).
        glm::vec2 firstLine;
    } cases[] = {{TextAnchor::UpperLeft, {10, 20}},
                 {TextAnchor::MiddleCenter, {10 + (200 - 90) / 2.0f, 20 + (100 - 40) / 2.0f}},
                 {TextAnchor::LowerRight, {10 + 110, 20 + 60}},
                 {TextAnchor::UpperCenter, {10 + 55, 20}}};
    for (const Case& c : cases) {
        const auto lines =
            ui::layoutText("Level one\nGo", {10, 20, 200, 100}, c.anchor, false, 20.0f, monospace);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].position, c.firstLine) << static_cast<int>(c.anchor);
        // The short second line sits under the first by its own alignment.
        const float expectedX = 10.0f + (200.0f - 20.0f) * anchorFraction(c.anchor).x;
        // The free width for "Go" is 180: LowerRight puts it at x = 190 and UpperCenter at 100,
        // whatever the first line's width.
        EXPECT_FLOAT_EQ(lines[1].position.x, expectedX);
    }
}

TEST(PlaceholderIcons, ComeFromTheWordsOfThePictureName) {
    struct Case {
        const char* name;
        // Words are found across underscores, hyphens and capitals, ignoring case. "player" and
        // "play" have different icons, so a match on the shorter word must not claim the longer
        // one.
        ui::IconKind kind;
    } cases[] = {{"star", ui::IconKind::Star},       {"StarFull", ui::IconKind::Star},
                 {"btn_pause", ui::IconKind::Pause}, {"lock", ui::IconKind::Lock},
                 {"locked", ui::IconKind::Lock},     {"player", ui::IconKind::PlayerArrow},
                 {"play", ui::IconKind::Right},      {"background", ui::IconKind::None},
                 {"monster", ui::IconKind::Skull},   {"wolf", ui::IconKind::Paw},
                 {"icon-deer", ui::IconKind::Paw},   {"restart", ui::IconKind::Restart},
                 {"music_on", ui::IconKind::Note},   {"Close", ui::IconKind::Cross},
                 {"tree", ui::IconKind::None},       {"dot", ui::IconKind::Dot}};
    for (const Case& c : cases) EXPECT_EQ(ui::iconKindOf(c.name), c.kind) << c.name;
}

TEST(PlaceholderIcons, PicturesWithoutAnIconShowTheirFirstLetters) {
    struct Case {
        const char* name;
        // Two words give one initial each, a single word its first two letters, and a name without
        // letters a question mark.
        const char* letters;
    } cases[] = {{"tree", "TR"}, {"big_tree", "BT"}, {"SkyBox", "SB"},
                 {"x", "X"},     {"__", "?"},        {"level2", "LE"}};
    for (const Case& c : cases) EXPECT_EQ(ui::initialsOf(c.name), c.letters) << c.name;
}

}  // namespace
}  // namespace vel::test
