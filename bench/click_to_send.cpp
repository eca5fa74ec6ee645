// Click-to-send on a real X server: the time from the modifier's release to the send dialog being shown (goal:
// under 150 ms), against the time the editor alone needs to answer a Ctrl+C; and the CPU the idle program uses with
// the hook installed (goal: under 0.1%), against the same program idle without the hook.
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- ./build/click_to_send [idle seconds, default 60]

#include "CpuTime.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "gui/capture/LocalWait.h"
#include "gui/capture/dsmousebinding.h"
#include "gui/windows/bsMain.h"
#include "gui/windows/frmSMSSender.h"
#include "support/PhoneEditor.h"
#include "support/TestEnvironment.h"
#include "support/X11Desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int Rounds = 10;
constexpr auto ModifierHeld = 300ms;
// Longer than the editor's double-click time, so one round's clicks never join the next round's.
constexpr auto BetweenRounds = 600ms;
constexpr auto Patience = 10s;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Records when a send dialog is shown.
class ShowWatch : public QObject
{
public:
    qint64 shownAt = -1;
    const QElapsedTimer& clock;

    explicit ShowWatch(const QElapsedTimer& timer) : clock(timer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<frmSMSSender*>(watched) != nullptr) {
            shownAt = clock.nsecsElapsed();
        }
        return false;
    }
};

// Starts xdotool without waiting for it; the time just before the start.
qint64 startXdotool(QProcess& process, const QElapsedTimer& clock, const QStringList& arguments)
{
    const qint64 now = clock.nsecsElapsed();
    process.start(QStringLiteral("xdotool"), arguments);
    return now;
}

// Milliseconds from Alt's release to the send dialog shown, for one Alt+right-click on a number.
double releaseToDialog(const QElapsedTimer& clock, ShowWatch& watch)
{
    QProcess release;
    qint64 releasedAt = -1;
    watch.shownAt = -1;
    // The release comes from a timer: the capture waits for it in its own event loop, under this call.
    QTimer::singleShot(ModifierHeld, [&] {
        releasedAt = startXdotool(release, clock, {QStringLiteral("keyup"), QStringLiteral("alt")});
    });
    const QPoint point = PhoneEditor::onNumber(3);
    x11desktop::xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                         QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("click"),
                         QStringLiteral("3")});
    localwait::until([&watch] { return watch.shownAt >= 0; }, 1ms, Patience);
    release.waitForFinished();
    return watch.shownAt < 0 ? -1 : static_cast<double>(watch.shownAt - releasedAt) / 1e6;
}

// Milliseconds from the start of a Ctrl+C for the editor to the clipboard's change reaching this program.
double editorCopy(const QElapsedTimer& clock)
{
    const QPoint point = PhoneEditor::onNumber(5);
    x11desktop::xdotool(
        QStringList{QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())} +
        QStringLiteral("mousedown 1 sleep 0.025 mouseup 1 mousedown 1 sleep 0.025 mouseup 1").split(QLatin1Char(' ')));
    QGuiApplication::clipboard()->clear();
    QProcess copy;
    const qint64 start = startXdotool(copy, clock, {QStringLiteral("key"), QStringLiteral("ctrl+c")});
    const bool changed = localwait::forSignal(QGuiApplication::clipboard(), &QClipboard::dataChanged, Patience);
    const qint64 end = clock.nsecsElapsed();
    copy.waitForFinished();
    return changed ? static_cast<double>(end - start) / 1e6 : -1;
}

double idleCpuPercent(std::chrono::seconds length)
{
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    localwait::pause(length);
    return 100.0 * (processCpuSeconds() - cpuStart) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

// A fresh store: right button with Alt, English, so no language question holds up the start.
void prepareSettings()
{
    x11desktop::prepareProgramStart();
    const QString mainKey = clsSettings::MainKey();
    varnok::reg_SaveSettingString(mainKey, QStringLiteral("Language"), QStringLiteral("2"));
    varnok::reg_SaveSettingString(mainKey, QStringLiteral("MouseButton"), QStringLiteral("2"));
    varnok::reg_SaveSettingString(mainKey, QStringLiteral("AddKey"), QStringLiteral("18"));
}

} // namespace

namespace testenv {
void setUpProcess();
}

int main(int argc, char* argv[])
{
    testenv::setUpProcess();
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fprintf(stderr, "needs an X server: run it under xvfb-run -a dbus-run-session\n");
        return 2;
    }
    const std::chrono::seconds idleLength{argc > 1 ? std::max(1, atoi(argv[1])) : 60};
    prepareSettings();
    PhoneEditor editor;
    if (!editor.start() || bsMain::Main() != -1) {
        std::fprintf(stderr, "the editor or the program did not start\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    ShowWatch watch(clock);
    app.installEventFilter(&watch);
    std::vector<double> captures;
    std::vector<double> copies;
    for (int round = 0; round < Rounds; ++round) {
        editor.focus();
        captures.push_back(releaseToDialog(clock, watch));
        if (frmSMSSender* dialog = frmSMSSender::Load()) {
            dialog->close();
        }
        localwait::pause(BetweenRounds);
        editor.focus();
        copies.push_back(editorCopy(clock));
        localwait::pause(BetweenRounds);
    }
    if (std::count(captures.begin(), captures.end(), -1.0) > 0 || std::count(copies.begin(), copies.end(), -1.0) > 0) {
        std::fprintf(stderr, "a capture or a copy did not finish\n");
        return 1;
    }
    const double capture = median(captures);
    const double copy = median(copies);
    std::printf("release to send dialog: median %.1f ms of %d (goal: under 150 ms)\n", capture, Rounds);
    std::printf("editor's own Ctrl+C:    median %.1f ms of %d\n", copy, Rounds);
    std::printf("ratio (capture / copy): %.2f\n", capture / copy);

    const double hooked = idleCpuPercent(idleLength);
    dsmouse::SetMouseHook(0, nullptr);
    const double unhooked = idleCpuPercent(idleLength);
    std::printf("idle with the hook:     %.4f%% CPU over %lld s (goal: under 0.1%%)\n", hooked,
                static_cast<long long>(idleLength.count()));
    std::printf("idle without the hook:  %.4f%% CPU over %lld s\n", unhooked,
                static_cast<long long>(idleLength.count()));
    std::printf("ratio (hook / none):    %.2f\n", unhooked > 0 ? hooked / unhooked : 0.0);
    return 0;
}
