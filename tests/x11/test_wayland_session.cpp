// The program in a Wayland session: its windows on Weston, which runs as a window of Xvfb. Other Wayland clients
// own the clipboard; the keyboard reaches Weston's windows through xdotool on the outer X display. Run by ctest's
// x11_tests_wayland through in_weston.sh; elsewhere these cases are skipped.

#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/X11Desktop.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

using x11desktop::Patience;

class WaylandSessionTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            GTEST_SKIP() << "runs inside Weston: ctest -R x11_tests_wayland";
        }
        ProgramFixture::SetUp();
    }

    void TearDown() override
    {
        if (mCopier.state() != QProcess::NotRunning) {
            mCopier.kill();
            mCopier.waitForFinished(Patience);
        }
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            ProgramFixture::TearDown();
        }
    }

    // Another Wayland client owns the clipboard with the text and serves it until the test ends.
    void copy(const QString& text)
    {
        mCopier.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"), text});
        ASSERT_TRUE(mCopier.waitForStarted(Patience));
        ASSERT_TRUE(QTest::qWaitFor([&text] { return pasted() == text; }, Patience));
    }

    // The clipboard's text as another Wayland client reads it.
    static QString pasted()
    {
        QProcess paste;
        paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
        return paste.waitForFinished(Patience) ? QString::fromUtf8(paste.readAllStandardOutput()) : QString();
    }

    QProcess mCopier;
};

} // namespace

// The desktop's keyboard shortcut runs `pelmora --selection`: the running program's send dialog takes the number
// another application copied (Weston has no primary selection) once it has the keyboard focus, and a send from it
// reaches the gateway; the clipboard stays as it was. The main window says that the click reaches no other
// application here.
TEST_F(WaylandSessionTest, TheSelectionSwitchSendsToTheCopiedNumberAndTheMainWindowSaysWhatTheClickCannotReach)
{
    FakeServer server;
    useFakeGateway(server);
    frmMain* window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }, Patience));
    auto* notice = window->findChild<QLabel*>(QStringLiteral("lblSessionNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("On Wayland the click cannot reach other applications here; select a "
                                             "number and use a keyboard shortcut (Help: F1)."));
    EXPECT_EQ(testenv::ClippedControls(window).join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_TRUE(testenv::SaveScreenshot(window, QStringLiteral("main-window-on-wayland-en.png")));

    copy(QStringLiteral("079 123 45 67"));
    QProcess second;
    second.start(testenv::buildDir() + QStringLiteral("/pelmora"), {QStringLiteral("--selection")});
    ASSERT_TRUE(QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, Patience));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

    ASSERT_TRUE(QTest::qWaitFor([] { return openSendDialog() != nullptr; }, Patience));
    QPointer<frmSMSSender> dialog = openSendDialog();
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog->txRecipient()->text() == QStringLiteral("079 123 45 67"); },
                                Patience))
        << dialog->txRecipient()->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog->txMessage()->hasFocus(); }, Patience));

    x11desktop::xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("Call me")});
    x11desktop::xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.connectionCount() == 1; }, Patience));
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog; }, Patience));
    EXPECT_TRUE(smsLog().contains(QStringLiteral("\t0041791234567\tCall me\tTrue\t"))) << smsLog().toStdString();
    EXPECT_TRUE(boxTexts().size() == 1 && mBoxes[0].icon == bsHelper::BoxIcon::Information)
        << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(pasted(), QStringLiteral("079 123 45 67"));
}
