/*
 * Tests bsHelper::RequestClose together with the DeferClose guard. A close requested while any
 * DeferClose is alive is held back. Once the last guard ends, the close is posted to the event
 * loop rather than run inside that guard's destructor. An open message box counts as such a
 * stretch as well, and once a close is pending, later boxes answer No without being shown.
 */
#include "core/services/DeferredClose.h"
#include "core/services/MessageBox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class DeferredCloseTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Nothing of one test may wait into the next.
        QCoreApplication::processEvents();
        // Requested with no guard alive, so, as the first test shows, it runs at once rather than
        // waiting.
        bsHelper::RequestClose([] {});
    }

    std::function<void()> countingClose()
    {
        // Captures this, so the close has to run while the fixture is alive; processEvents in each
        // test and in TearDown sees to that.
        return [this] { ++mCloses; };
    }

    int mCloses = 0;
};

} // namespace

TEST_F(DeferredCloseTest, WithNothingDeferringItTheCloseRunsAtOnce)
{
    bsHelper::RequestClose(countingClose());
    EXPECT_EQ(mCloses, 1);
    EXPECT_FALSE(bsHelper::ClosePending());
}

TEST_F(DeferredCloseTest, ACloseWaitsForTheLastStretchAndRunsOnTheEventLoopAfterIt)
{
    {
        const bsHelper::DeferClose dialog;
        {
            const bsHelper::DeferClose exchange;
            bsHelper::RequestClose(countingClose());
            EXPECT_TRUE(bsHelper::ClosePending());
        }
        // The inner guard is gone but the outer one still holds, so events processed here must not
        // run the close.
        QCoreApplication::processEvents();
        EXPECT_EQ(mCloses, 0);
    }
    // Not inside the stretch's end: its caller still has to finish with what the close frees.
    EXPECT_EQ(mCloses, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(mCloses, 1);
    EXPECT_FALSE(bsHelper::ClosePending());
}

TEST_F(DeferredCloseTest, AStretchBegunBeforeThePostedCloseRunsDefersItAgain)
{
    {
        const bsHelper::DeferClose first;
        bsHelper::RequestClose(countingClose());
    }
    {
        const bsHelper::DeferClose second;
        // The close was posted when first ended; with second alive, processing that event must
        // defer it once more instead of running it.
        QCoreApplication::processEvents();
        EXPECT_EQ(mCloses, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(mCloses, 1);
}

TEST_F(DeferredCloseTest, AnOpenBoxDefersTheCloseAndLaterBoxesAreNotShown)
{
    int shown = 0;
    const bsHelper::MessageBoxHandler previous =
        bsHelper::SetMessageBoxHandler([&](const QString&, bsHelper::BoxIcon, bsHelper::BoxButtons) {
            ++shown;
            // Requested while the box is open, so the close has to wait until the handler returns.
            bsHelper::RequestClose(countingClose());
            EXPECT_EQ(mCloses, 0);
            return bsHelper::BoxAnswer::Yes;
        });
    EXPECT_EQ(
        bsHelper::ShowMessageBox(QStringLiteral("Quit?"), bsHelper::BoxIcon::Question, bsHelper::BoxButtons::YesNo),
        bsHelper::BoxAnswer::Yes);
    // The program is ending: a further box is answered without being shown.
    EXPECT_EQ(
        bsHelper::ShowMessageBox(QStringLiteral("Again?"), bsHelper::BoxIcon::Question, bsHelper::BoxButtons::YesNo),
        bsHelper::BoxAnswer::No);
    EXPECT_EQ(shown, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(mCloses, 1);
    // Puts back the handler that was in place so later tests see it.
    bsHelper::SetMessageBoxHandler(previous);
}
