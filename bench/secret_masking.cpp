// Hiding a password that a gateway echoes in escapes, all but its last character and then a wrong one: the work a
// logged exchange does on such an answer (finding the maskable part, then hiding the echoes), against the same work
// on an answer of the same length without escapes. Goal: under 100 ms for each secret length and escape form.

#include "CpuTime.h"
#include "core/transport/SecretMask.h"

#include <QString>

#include <cstdio>

namespace {

constexpr double GoalMs = 100.0;
constexpr int Rounds = 5;

using Escape = QString (*)(char16_t);

const std::pair<const char*, Escape> Forms[] = {
    {"decimal reference", [](char16_t ch) -> QString { return QStringLiteral("&#%1;").arg(ch); }},
    {"hex reference", [](char16_t ch) -> QString { return QStringLiteral("&#x%1;").arg(ch, 0, 16); }},
    {"percent", [](char16_t ch) -> QString { return u'%' + QString::number(ch, 16).toUpper(); }},
    {"lower-case percent", [](char16_t ch) -> QString { return u'%' + QString::number(ch, 16); }},
};

QString escaped(const QString& text, Escape escape)
{
    QString result;
    for (const QChar ch : text) {
        result += escape(ch.unicode());
    }
    return result;
}

// The fastest of a few rounds of the masking a logged exchange does, in milliseconds.
double maskingMs(const QString& answer, const QString& secret)
{
    double best = 0;
    for (int round = 0; round < Rounds; ++round) {
        const double start = processCpuSeconds();
        const qsizetype shown = bsHelper::MaskableLength(answer, {secret});
        bsHelper::MaskEchoes(answer.left(shown), {secret});
        const double ms = (processCpuSeconds() - start) * 1000.0;
        best = round == 0 || ms < best ? ms : best;
    }
    return best;
}

} // namespace

int main()
{
    std::printf("Masking an echo of the password in escapes with a wrong last character, against an answer of the "
                "same length without escapes (fastest of %d rounds):\n",
                Rounds);
    for (const int length : {24, 32, 64}) {
        const QString secret = QStringLiteral("s3cret-pass-").repeated(6).left(length);
        for (const auto& [name, escape] : Forms) {
            const QString nearMiss = escaped(secret.chopped(1) + u'X', escape);
            const QString answer = QStringLiteral("HTTP/1.0 200 OK\r\n\r\nuser=") + nearMiss + QStringLiteral(" done");
            const QString plain = QString(answer.size(), u'x');
            const double ms = maskingMs(answer, secret);
            const double floorMs = maskingMs(plain, secret);
            std::printf("  %2d characters, %-18s %8.3f ms against %.3f ms (%5.1fx)  goal < %.0f ms  %s\n", length, name,
                        ms, floorMs, ms / floorMs, GoalMs, ms < GoalMs ? "met" : "MISSED");
        }
    }
    return 0;
}
