#include "toolkit/text_contrast.h"

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// Ratios published with WCAG 2 and its common checkers (to two decimals), not computed here.
TEST(ContrastRatio, KnownPairs) {
    struct Case {
        const char* Text;
        const char* Background;
        double Ratio;
    };
    const Case cases[] = {
        {"#000000", "#ffffff", 21.0}, {"#ffffff", "#000000", 21.0}, // order does not matter
        {"#777777", "#ffffff", 4.48}, // the grey just below the AA limit
        {"#767676", "#ffffff", 4.54}, // the lightest grey that passes on white
        {"#000080", "#ffffff", 16.0}, {"#808000", "#ffffff", 4.20}, {"#123456", "#123456", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Text << " on " << c.Background);
        EXPECT_NEAR(ContrastRatio(QColor(c.Text), QColor(c.Background)), c.Ratio, 0.01);
    }
}

TEST(ReadableTextColour, KeepsTheDesignedColourOnlyWhereItReads) {
    const QColor navy(0, 0, 128);
    const QColor light(0xee, 0xee, 0xec);
    // Navy on the light window grey of Fusion and of Adwaita stays navy.
    EXPECT_EQ(ReadableTextColour(navy, QColor(0xef, 0xef, 0xef), light), navy);
    EXPECT_EQ(ReadableTextColour(navy, QColor(0xf6, 0xf5, 0xf4), light), navy);
    // On the dark grey of Adwaita's dark variant navy is about 1.3 : 1: the desktop's text
    // colour takes its place.
    EXPECT_EQ(ReadableTextColour(navy, QColor(0x35, 0x35, 0x35), light), light);
}

} // namespace
} // namespace kvarelon
