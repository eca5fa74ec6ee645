// The click-to-send capture above the platform layer: the hook's callback, the capture timer's attempts and the
// clipboard, driven through a scripted desktop input and the in-process clipboard.

#include "core/platform/DesktopInput.h"
#include "gui/capture/CaptureClipboard.h"
#include "gui/capture/ClickCapture.h"
#include "gui/capture/MouseHook.h"
#include "ui/ScriptedDesktop.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Button-up message numbers as the hook receives them. The fixture configures the right button
// (517), so the left and middle ones serve as buttons that must not match.
constexpr qint32 WM_LBUTTONUP = 514;
constexpr qint32 WM_RBUTTONUP = 517;
constexpr qint32 WM_MBUTTONUP = 520;
// Upper bound for each wait on a signal or condition in this file, so that a capture that never
// finishes fails its test instead of blocking the run.
constexpr int Patience = 5000;

// What the scripted desktop records for one double-click sent after the modifier was let go. Had a
// button been sent while the modifier still counted as held, setLeftButton would have recorded
// "button, key held" instead, so a match also shows the order of steps.
const QStringList DoubleClick = {QStringLiteral("press"), QStringLiteral("release"), QStringLiteral("press"),
                                 QStringLiteral("release")};

QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

class CaptureTest : public ::testing::Test
{
protected:
    // setCurrent takes the scripted desktop, and mDesktop keeps only a borrowed pointer to it
    // until TearDown installs nullptr. The clipboard is cleared so no test sees another's content,
    // and capture is configured as right button plus VK_MENU.
    void SetUp() override
    {
        auto desktop = std::make_unique<ScriptedDesktop>();
        mDesktop = desktop.get();
        desktopinput::setCurrent(std::move(desktop));
        clipboard().clear();
        HookActive = true;
        HookButtonMessage = WM_RBUTTONUP;
        HookAddKey = desktopinput::VK_MENU;
    }

    // The hook settings are globals, so they are switched off here so that no later test finds
    // capture armed.
    void TearDown() override
    {
        HookActive = false;
        HookButtonMessage = 0;
        HookAddKey = 0;
        desktopinput::setCurrent(nullptr);
    }

    // A modifier-click of the configured button, with the modifier let go after `heldQueries` checks.
    void modifierClick(int heldQueries)
    {
        // During the callback the modifier counts as held for good (-1). Afterwards it counts as
        // held for the given number of further queries. Example: modifierClick(1) leaves one query
        // answered "held", then released; modifierClick(-1) keeps it held until the test sets 0.
        mDesktop->heldQueries = heldQueries > 0 ? heldQueries : -1;
        ASSERT_EQ(MouseHookCallback(HookButtonMessage, 0, 0, 0, 0), 1);
        mDesktop->heldQueries = heldQueries;
    }

    // One capture, the focused application answering Ctrl+C with onCopyKeys; the text handed on, or a null text
    // when none came.
    QString captureCopying(const std::function<void()>& onCopyKeys, int heldQueries = 1)
    {
        // A fresh capture for each call, with the spy attached before the click so that an early
        // textCaptured is not missed.
        ClickCapture capture;
        QSignalSpy captured(&capture, &ClickCapture::textCaptured);
        mDesktop->onCopyKeys = onCopyKeys;
        modifierClick(heldQueries);
        // The text is the signal's first argument. A null string means nothing arrived within
        // Patience.
        return captured.wait(Patience) ? captured.takeFirst().value(0).toString() : QString();
    }

    ScriptedDesktop* mDesktop = nullptr;
};

} // namespace

TEST_F(CaptureTest, TheCallbackArmsTheTimerOnlyForTheConfiguredButtonWithTheModifierHeld)
{
    // active is HookActive, held is whether the modifier is down during the callback, result is
    // the callback's return value, and armed is whether Timer1 runs afterwards.
    struct Case
    {
        const char* name;
        bool active;
        qint32 message;
        bool held;
        int32_t result;
        bool armed;
    };
    const Case cases[] = {
        {"configured button, modifier held", true, WM_RBUTTONUP, true, 1, true},
        {"configured button alone", true, WM_RBUTTONUP, false, 1, false},
        {"another button, modifier held", true, WM_LBUTTONUP, true, 0, false},
        {"middle button, modifier held", true, WM_MBUTTONUP, true, 0, false},
        {"capture suspended", false, WM_RBUTTONUP, true, 0, false},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a timer armed in an earlier case cannot count here.
        ClickCapture capture;
        HookActive = c.active;
        mDesktop->heldQueries = c.held ? -1 : 0;
        EXPECT_EQ(MouseHookCallback(c.message, 0, 0, 0, 0), c.result) << c.name;
        EXPECT_EQ(capture.Timer1.isActive(), c.armed) << c.name;
    }
}

TEST_F(CaptureTest, TheCallbackIgnoresACallArrivingWhileItRuns)
{
    ClickCapture capture;
    int32_t innerResult = -1;
    mDesktop->heldQueries = -1;
    // This runs inside isKeyDown, that is, while the outer callback is still running. The -1 check
    // makes it call back in only once instead of on every later key query.
    mDesktop->onKeyQuery = [&innerResult] {
        if (innerResult == -1) {
            innerResult = MouseHookCallback(WM_RBUTTONUP, 0, 0, 0, 0);
        }
    };
    EXPECT_EQ(MouseHookCallback(WM_RBUTTONUP, 0, 0, 0, 0), 1);
    // The nested call returns 0, while the outer call still arms the timer below.
    EXPECT_EQ(innerResult, 0);
    EXPECT_TRUE(capture.Timer1.isActive());
}

TEST_F(CaptureTest, NoButtonMatchesUntilOneIsConfigured)
{
    ClickCapture capture;
    // 0 is the value an unconfigured button has, and it must match none of the three buttons.
    HookButtonMessage = 0;
    mDesktop->heldQueries = -1;
    for (const qint32 message : {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP}) {
        EXPECT_EQ(MouseHookCallback(message, 0, 0, 0, 0), 0);
    }
    EXPECT_FALSE(capture.Timer1.isActive());
}

TEST_F(CaptureTest, CopiesTheWordOnlyAfterTheModifierIsLetGoAndHandsItOnUnchanged)
{
    // The leading space and the line break must reach the signal as they are: the capture trims
    // nothing.
    const QString word = QStringLiteral(" 0170 1234567\nTel.");
    // The user keeps the modifier down for a while after the click.
    EXPECT_EQ(captureCopying(copiesLater(word), 20), word);
    // Twenty "held" answers pass before the double-click, and nothing is recorded for them.
    EXPECT_EQ(mDesktop->journal, DoubleClick + QStringList{QStringLiteral("copy")});
}

TEST_F(CaptureTest, PutsTheClipboardBackAsItWasInEveryFormat)
{
    // PNG bytes of a small image, so the restore is also checked for a binary format.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    image.save(&buffer, "PNG");
    using Formats = QList<std::pair<QString, QByteArray>>;
    const Formats empty;
    const Formats several = {
        {QStringLiteral("text/plain"), "plain words"},
        {QStringLiteral("text/html"), "<b>bold</b> words"},
        {QStringLiteral("text/rtf"), "{\\rtf1 words}"},
        {QStringLiteral("image/png"), png},
        {QStringLiteral("text/uri-list"), "file:///home/user/a.txt\r\n"},
    };
    // Once from an empty clipboard and once from one offering five formats.
    for (const Formats& before : {empty, several}) {
        // setMimeData takes ownership of the data, so it is not deleted here.
        auto* content = new QMimeData;
        for (const auto& [format, data] : before) {
            content->setData(format, data);
        }
        clipboard().setMimeData(content);

        EXPECT_EQ(captureCopying(copiesLater(QStringLiteral("004917012345678"))), QStringLiteral("004917012345678"));
        // An empty clipboard stays empty: the copied word does not stay behind.
        const QMimeData* after = clipboard().mimeData();
        // after may be null for an empty clipboard. Comparing the counts also catches a format
        // left over from the copy.
        EXPECT_EQ(after ? after->formats().size() : 0, before.size());
        for (const auto& [format, data] : before) {
            EXPECT_EQ(after ? after->data(format) : QByteArray(), data) << format.toStdString();
        }
    }
}

TEST_F(CaptureTest, WaitsPastAChangeThatBringsNoText)
{
    // The clearing of the clipboard is announced late, before the application's copy arrives.
    const auto lateClearThenCopy = [] {
        QTimer::singleShot(5, [] { clipboard().clear(); });
        QTimer::singleShot(60, [] { clipboard().setText(QStringLiteral("0049301234")); });
    };
    // The empty change at 5 ms must not end or repeat the attempt. The text set at 60 ms is still
    // taken.
    EXPECT_EQ(captureCopying(lateClearThenCopy), QStringLiteral("0049301234"));
    // A single double-click and copy shows that the empty change caused no second attempt.
    EXPECT_EQ(mDesktop->journal, DoubleClick + QStringList{QStringLiteral("copy")});
}

TEST_F(CaptureTest, GivesUpAfterThreeEmptyAttemptsAndStartsAfreshNextTime)
{
    ClickCapture capture;
    QSignalSpy nothing(&capture, &ClickCapture::nothingCaptured);
    QSignalSpy captured(&capture, &ClickCapture::textCaptured);
    // A second round again makes exactly three attempts, showing that the attempt count starts
    // over for each capture.
    for (int round = 1; round <= 2; ++round) {
        mDesktop->journal.clear();
        modifierClick(1);
        ASSERT_TRUE(QTest::qWaitFor([&nothing, round] { return nothing.size() == round; }, Patience));
        const QStringList attempt = DoubleClick + QStringList{QStringLiteral("copy")};
        EXPECT_EQ(mDesktop->journal, attempt + attempt + attempt);
    }
    // A short wait shows that no late signal or new arming follows the give-up.
    QTest::qWait(100);
    EXPECT_EQ(nothing.size(), 2);
    EXPECT_TRUE(captured.isEmpty());
    EXPECT_FALSE(capture.Timer1.isActive());
}

TEST_F(CaptureTest, AModifierClickDuringACaptureLeadsToOneFurtherCapture)
{
    ClickCapture capture;
    QSignalSpy captured(&capture, &ClickCapture::textCaptured);
    int copiesMade = 0;
    // The answer to the first Ctrl+C itself makes the second modifier-click, so it arrives while
    // the first capture waits for its copy. Each copy answers "text N", with N its number.
    mDesktop->onCopyKeys = [this, &copiesMade] {
        ++copiesMade;
        if (copiesMade == 1) {
            // Another modifier-click while the first capture waits for the copy.
            modifierClick(1);
        }
        copiesLater(QStringLiteral("text %1").arg(copiesMade))();
    };
    modifierClick(1);
    ASSERT_TRUE(QTest::qWaitFor([&captured] { return captured.size() == 2; }, Patience));
    EXPECT_EQ(captured.at(0).value(0).toString(), QStringLiteral("text 1"));
    EXPECT_EQ(captured.at(1).value(0).toString(), QStringLiteral("text 2"));
    // After the two captures, no third one follows.
    QTest::qWait(100);
    EXPECT_EQ(captured.size(), 2);
}

TEST_F(CaptureTest, ClosesAPopUpMenuBeforeDoubleClicking)
{
    // pointerHeldByOther answers true, so the capture must press Escape first. The scripted menu
    // closes 30 ms later.
    mDesktop->menuOpen = true;
    EXPECT_EQ(captureCopying(copiesLater(QStringLiteral("004917012345678"))), QStringLiteral("004917012345678"));
    EXPECT_EQ(mDesktop->journal,
              QStringList{QStringLiteral("escape")} + DoubleClick + QStringList{QStringLiteral("copy")});
}

TEST_F(CaptureTest, StopsWhenCaptureIsSuspendedOrTheCaptureGoesWhileTheModifierIsHeld)
{
    // One pass suspends capture (false) and one destroys the capture object (true), in both cases
    // while the modifier is still held.
    for (const bool destroy : {false, true}) {
        HookActive = true;
        auto capture = std::make_unique<ClickCapture>();
        QSignalSpy nothing(capture.get(), &ClickCapture::nothingCaptured);
        QSignalSpy captured(capture.get(), &ClickCapture::textCaptured);
        mDesktop->journal.clear();
        mDesktop->onCopyKeys = copiesLater(QStringLiteral("004917012345678"));
        modifierClick(-1);
        // While the capture waits for the modifier, the template editor opens or the main window goes; then the
        // modifier is let go.
        QTimer::singleShot(50, [this, destroy, &capture] {
            if (destroy) {
                capture.reset();
            } else {
                HookActive = false;
            }
            mDesktop->heldQueries = 0;
        });
        QTest::qWait(200);
        EXPECT_TRUE(mDesktop->journal.isEmpty()) << destroy;
        EXPECT_TRUE(captured.isEmpty()) << destroy;
        EXPECT_TRUE(nothing.isEmpty()) << destroy;
    }
}

TEST_F(CaptureTest, ACopyAnsweringLateNeitherLosesTheUsersClipboardNorReplacesItAfterwards)
{
    using namespace std::chrono_literals;
    const QString word = QStringLiteral("004917012345678");
    struct Case
    {
        const char* name;
        std::chrono::milliseconds answerDelay;
        bool captures;
    };
    // A loaded application answers each Ctrl+C only after the attempt's wait: the first answer arrives during the
    // second attempt, or only once all three attempts have given up.
    const Case cases[] = {
        {"answered during the next attempt", CaptureClipboard::CopyTimeout + 150ms, true},
        {"answered after the last attempt", 4 * CaptureClipboard::CopyTimeout, false},
    };
    for (const Case& c : cases) {
        clipboard().setText(QStringLiteral("words the user copied"));
        ClickCapture capture;
        QSignalSpy captured(&capture, &ClickCapture::textCaptured);
        QSignalSpy nothing(&capture, &ClickCapture::nothingCaptured);
        // Counts the answers still on their way. Each Ctrl+C adds one, and each delayed clipboard
        // write removes one.
        int answersDue = 0;
        mDesktop->onCopyKeys = [&answersDue, &c, &word] {
            ++answersDue;
            QTimer::singleShot(c.answerDelay, [&answersDue, &word] {
                --answersDue;
                clipboard().setText(word);
            });
        };
        modifierClick(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !captured.isEmpty() || !nothing.isEmpty(); }, Patience)) << c.name;
        EXPECT_EQ(captured.size(), c.captures ? 1 : 0) << c.name;
        if (c.captures) {
            EXPECT_EQ(captured.at(0).value(0).toString(), word) << c.name;
        }
        // Only once every late answer has written the word is the clipboard checked. It must hold
        // the user's text again, not the word.
        ASSERT_TRUE(QTest::qWaitFor([&answersDue] { return answersDue == 0; }, Patience)) << c.name;
        EXPECT_EQ(clipboard().text(), QStringLiteral("words the user copied")) << c.name;
    }
}
