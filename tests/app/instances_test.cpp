#include "app/instances.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace kvarelon {
namespace {

TEST(CascadePlacement, StepsRightAndDownWhileTheWindowStaysOnTheScreen) {
    struct Case {
        const char* Name;
        QSize Screen;
        int Slot;
        int Left;
        int Top;
    };
    // The first window as the program places it: 800 x 540 centred, or as much as the screen
    // holds. On 1024 x 768 it stands at 112, 114 and ends 112 pixels from the right and 114
    // from the bottom: four steps of 24 fit (96), a fifth (120) would not.
    const Case cases[] = {
        {"the first run stays where it was", {1024, 768}, 0, 112, 114},
        {"the second one step on", {1024, 768}, 1, 136, 138},
        {"the last that fits", {1024, 768}, 4, 208, 210},
        {"after it the cascade starts again", {1024, 768}, 5, 112, 114},
        {"and goes on", {1024, 768}, 6, 136, 138},
        // 560 pixels to the right, 270 below: the height allows 11 steps.
        {"a wide screen: the height limits", {1920, 1080}, 11, 560 + 264, 270 + 264},
        {"a wide screen: past the limit", {1920, 1080}, 12, 560, 270},
        // 780 x 540 at 10, 30: 10 pixels to spare to the right, no step fits.
        {"a small screen keeps every window at the first place", {800, 600}, 1, 10, 30},
        {"also the third", {800, 600}, 2, 10, 30},
        // 800 x 540 at 24, 24 with 24 pixels to spare right and below: one step fits; with a
        // pixel less on either side none does.
        {"24 pixels are enough", {848, 588}, 1, 48, 48},
        {"23 pixels to the right are not", {846, 588}, 1, 23, 24},
        {"23 pixels below are not", {848, 586}, 1, 24, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TWindowPlacement first = InitialPlacement(c.Screen);
        const TWindowPlacement placed = CascadePlacement(first, c.Screen, c.Slot);
        EXPECT_EQ(placed.Left, c.Left);
        EXPECT_EQ(placed.Top, c.Top);
        EXPECT_EQ(placed.Width, first.Width);
        EXPECT_EQ(placed.Height, first.Height);
        EXPECT_LE(placed.Left + placed.Width, c.Screen.width());
        EXPECT_LE(placed.Top + placed.Height, c.Screen.height());
    }
}

class InstanceSlots : public ::testing::Test {
protected:
    QString Folder() const { return folder_.filePath(QStringLiteral("kvarelon")); }

    QTemporaryDir folder_;
};

TEST_F(InstanceSlots, EachRunTakesTheLowestFreeSlotOfItsDisplay) {
    ASSERT_TRUE(folder_.isValid());
    std::optional<TInstanceSlot> first(std::in_place, Folder(), QStringLiteral(":5"));
    TInstanceSlot second(Folder(), QStringLiteral(":5"));
    TInstanceSlot third(Folder(), QStringLiteral(":5"));
    EXPECT_EQ(first->Number(), 0);
    EXPECT_EQ(second.Number(), 1);
    EXPECT_EQ(third.Number(), 2);

    // Another display has windows of its own: nothing there covers them.
    TInstanceSlot otherDisplay(Folder(), QStringLiteral(":6"));
    EXPECT_EQ(otherDisplay.Number(), 0);
    TInstanceSlot otherScreen(Folder(), QStringLiteral(":5.1"));
    EXPECT_EQ(otherScreen.Number(), 0);

    // The first run ends: the next one opens at the first place, which is free now.
    first.reset();
    TInstanceSlot fourth(Folder(), QStringLiteral(":5"));
    EXPECT_EQ(fourth.Number(), 0);
    TInstanceSlot fifth(Folder(), QStringLiteral(":5"));
    EXPECT_EQ(fifth.Number(), 3);
}

TEST_F(InstanceSlots, ARunThatCrashedFreesItsSlot) {
    ASSERT_TRUE(folder_.isValid());
    // A run that takes slot 0 and ends without releasing it, as a crash would.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto* slot = new TInstanceSlot(Folder(), QStringLiteral(":7"));
        _exit(slot->Number() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_FALSE(QDir(Folder()).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty())
        << "the crashed run left no lock behind";

    TInstanceSlot next(Folder(), QStringLiteral(":7"));
    EXPECT_EQ(next.Number(), 0);
}

TEST_F(InstanceSlots, AFolderThatCannotBeMadeGivesTheFirstPlace) {
    ASSERT_TRUE(folder_.isValid());
    QFile blocker(Folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    TInstanceSlot first(Folder(), QStringLiteral(":5"));
    TInstanceSlot second(Folder(), QStringLiteral(":5"));
    EXPECT_EQ(first.Number(), 0);
    EXPECT_EQ(second.Number(), 0);
}

} // namespace
} // namespace kvarelon
