// The end of the session (SIGTERM) while the program waits in a dialog: the whole program on a real X server.

#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "support/TestEnvironment.h"
#include "support/X11Desktop.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using x11desktop::Patience;

class TerminationTest : public ::testing::Test
{
protected:
    void SetUp() override { mDocuments = x11desktop::prepareProgramStart(); }

    void TearDown() override
    {
        mProgram.kill();
        mProgram.waitForFinished(Patience);
    }

    static void store(const char* name, const QString& value)
    {
        varnok::reg_SaveSettingString(clsSettings::MainKey(), QLatin1String(name), value);
    }

    static bool waitForWindows(int count)
    {
        return QTest::qWaitFor(
            [count] { return x11desktop::visibleWindowsNamed(QStringLiteral("Pelmora")).size() == count; }, Patience);
    }

    // Ends the session for the program and expects it to end the orderly way.
    void expectOrderlyEndOnTermination()
    {
        mProgram.terminate();
        ASSERT_TRUE(mProgram.waitForFinished(Patience));
        EXPECT_EQ(mProgram.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mProgram.exitCode(), 0);
        const QByteArray log = testenv::readFile(mDocuments + QStringLiteral("/Pelmora/APPLOG.TXT"));
        EXPECT_TRUE(log.contains("*Stop Pelmora\r\n")) << log.constData();
        EXPECT_TRUE(log.endsWith("*END*\r\n")) << log.constData();
    }

    QString mDocuments;
    QProcess mProgram;
};

} // namespace

TEST_F(TerminationTest, WhileTheFirstStartAsksForTheLanguage)
{
    store("Language", QStringLiteral("0"));
    mProgram.start(testenv::buildDir() + QStringLiteral("/pelmora"), QStringList());
    ASSERT_TRUE(mProgram.waitForStarted(Patience));
    // The main window and the language question.
    ASSERT_TRUE(waitForWindows(2));
    expectOrderlyEndOnTermination();
}

TEST_F(TerminationTest, WhileTheQuitQuestionIsOpen)
{
    mProgram.start(testenv::buildDir() + QStringLiteral("/pelmora"), QStringList());
    ASSERT_TRUE(mProgram.waitForStarted(Patience));
    ASSERT_TRUE(waitForWindows(1));
    ASSERT_TRUE(x11desktop::requestClose(x11desktop::visibleWindowsNamed(QStringLiteral("Pelmora")).constFirst()));
    // The main window and the question.
    ASSERT_TRUE(waitForWindows(2));
    expectOrderlyEndOnTermination();
}
