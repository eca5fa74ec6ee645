/*
 * Writes eight lines of Number to phones.txt in a temporary folder, opens that file in l3afpad
 * under X11, finds its window with xdotool, then moves, sizes and focuses it. onNumber and
 * onEmptySpace derive screen points from that fixed placement, so they match the screen only after
 * start has succeeded. The destructor kills the editor and waits for it.
 */
#include "support/PhoneEditor.h"

#include "support/X11Desktop.h"

#include <QFile>
#include <QTest>

using x11desktop::Patience;
using x11desktop::xdotool;

namespace {

// Eight lines, which gives onNumber its valid range of 0 to 7.
constexpr int Lines = 8;
constexpr int Left = 700;
constexpr int Top = 300;
// Where the text starts and how far apart its lines are, in the editor's default monospace font.
constexpr int TextTop = 26;
constexpr int LineHeight = 19;

} // namespace

const QString PhoneEditor::Number = QStringLiteral("004917012345678");

bool PhoneEditor::start()
{
    const QString file = mFolder.filePath(QStringLiteral("phones.txt"));
    QFile text(file);
    if (!text.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (int line = 0; line < Lines; ++line) {
        text.write(Number.toLatin1() + '\n');
    }
    text.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces GTK onto X11, so xdotool can find and move the window.
    environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("x11"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    mProcess.setProcessEnvironment(environment);
    mProcess.start(QStringLiteral("l3afpad"), {file});
    if (!mProcess.waitForStarted(Patience) ||
        !QTest::qWaitFor(
            [this] {
                mWindow = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("^phones.txt")});
                return !mWindow.isEmpty();
            },
            Patience)) {
        return false;
    }
    // The search may list several windows, one per line; only the first is kept.
    mWindow = mWindow.section(QLatin1Char('\n'), 0, 0);
    xdotool({QStringLiteral("windowmove"), mWindow, QString::number(Left), QString::number(Top),
             QStringLiteral("windowsize"), mWindow, QStringLiteral("600"), QStringLiteral("500")});
    focus();
    return true;
}

PhoneEditor::~PhoneEditor()
{
    mProcess.kill();
    mProcess.waitForFinished(Patience);
}

QPoint PhoneEditor::onNumber(int line)
{
    return {Left + 60, Top + TextTop + LineHeight * line + LineHeight / 2};
}

QPoint PhoneEditor::onEmptySpace()
{
    // 400 px below the window's top lies past the eighth line, which ends at 300 + 26 + 8 × 19 =
    // 478.
    return {Left + 60, Top + 400};
}

void PhoneEditor::focus() const
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mWindow});
}
