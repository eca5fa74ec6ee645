#include "core/program/Terminal.h"

#include "core/services/VisibleText.h"
#include "core/services/bsLanguage.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace {

// The signals that end the program while the echo is off: each puts the terminal back before it ends it.
constexpr std::array EndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal's settings before the echo was turned off; read by the signal handler.
termios savedTerminal = {};

void restoreTerminalAndEnd(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    // Ended by the same signal as without the handler, so the caller sees how the program ended.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The echo of standard input off for its lifetime, when standard input is a terminal.
class HiddenTyping
{
public:
    HiddenTyping()
    {
        if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
            return;
        }
        struct sigaction action = {};
        action.sa_handler = restoreTerminalAndEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
            ::sigaction(EndingSignals[i], &action, &mPrevious[i]);
        }
        mActive = true;
        termios hidden = savedTerminal;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }

    ~HiddenTyping()
    {
        if (mActive) {
            ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
            for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
                ::sigaction(EndingSignals[i], &mPrevious[i], nullptr);
            }
        }
    }

    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

private:
    std::array<struct sigaction, EndingSignals.size()> mPrevious = {};
    bool mActive = false;
};

std::optional<QByteArray> readLine()
{
    char* buffer = nullptr;
    std::size_t capacity = 0;
    const ssize_t length = ::getline(&buffer, &capacity, stdin);
    std::optional<QByteArray> line;
    if (length >= 0) {
        line = QByteArray(buffer, length);
    }
    std::free(buffer);
    return line;
}

} // namespace

namespace bsHelper {

bool PrintLine(std::FILE* stream, const QString& text)
{
    const QByteArray line = (VisibleText(text, KeptControl::LineBreaks) + QLatin1Char('\n')).toLocal8Bit();
    return std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream) ==
               static_cast<size_t>(line.size()) &&
           std::fflush(stream) == 0;
}

void UseStoredLanguage()
{
    try {
        CurrentLanguage = clsSettings::StoredLanguage();
    } catch (...) {
        CurrentLanguage = bsLanguage::English;
    }
}

std::optional<QString> ReadHiddenLine(const QString& prompt)
{
    std::optional<QByteArray> line;
    if (::isatty(STDIN_FILENO) == 1) {
        const QByteArray shown = prompt.toLocal8Bit();
        {
            const HiddenTyping hidden;
            std::fwrite(shown.constData(), 1, static_cast<size_t>(shown.size()), stderr);
            std::fflush(stderr);
            line = readLine();
        }
        // The Enter that ended the line was not echoed either.
        std::fputc('\n', stderr);
    } else {
        line = readLine();
    }
    if (!line) {
        return std::nullopt;
    }
    if (line->endsWith('\n')) {
        line->chop(1);
    }
    if (line->endsWith('\r')) {
        line->chop(1);
    }
    return QString::fromLocal8Bit(*line);
}

} // namespace bsHelper
