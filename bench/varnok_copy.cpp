// FIO_COPY against cp on a 1 GiB file, and fio_Compare against cmp on two such files, in the same run (the goal is
// a ratio within 1.10). Each runs five times, in turn with the other, with the page cache written back before every
// run; the best wall and processor times of each count. Usage: varnok_copy [folder for the files, default the temp
// folder].

#include "winapi/bstr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <random>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 FileSize = qint64{1} << 30;
constexpr int Rounds = 5;

using Copy = int32_t (*)(BSTR*, BSTR*, int32_t);
using Compare = int32_t (*)(BSTR*, BSTR*);

// A file name as a foreign caller passes it: a string variable of its own. The exports measured here leave it as
// it is.
BSTR nameVariable(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return SysAllocStringByteLen(bytes.constData(), static_cast<uint32_t>(bytes.size()));
}

bool writeRandomFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    std::mt19937_64 random(42);
    std::vector<uint64_t> block(1 << 17);
    for (qint64 written = 0; written < FileSize; written += static_cast<qint64>(block.size() * sizeof(uint64_t))) {
        std::generate(block.begin(), block.end(), random);
        if (file.write(reinterpret_cast<const char*>(block.data()),
                       static_cast<qint64>(block.size() * sizeof(uint64_t))) < 0) {
            return false;
        }
    }
    return file.flush();
}

struct Cost
{
    double wall = 1e300;
    double cpu = 1e300;
};

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall and processor seconds of one run (the processor time of the process itself and of the tools it ran),
// after its output file from an earlier round is removed and the data written back; a failed run costs infinitely
// much.
template <typename Work> Cost measure(Work work, const QString& output)
{
    QFile::remove(output);
    sync();
    const double cpuStart = cpuSeconds(RUSAGE_SELF) + cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    if (!work()) {
        return {};
    }
    return {static_cast<double>(timer.nsecsElapsed()) / 1e9,
            cpuSeconds(RUSAGE_SELF) + cpuSeconds(RUSAGE_CHILDREN) - cpuStart};
}

Cost best(const Cost& a, const Cost& b)
{
    return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

bool runTool(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// Runs both in turn, the baseline first in every other round, and keeps the best of each.
// Both write their output, if any, to a file of their own.
struct Outputs
{
    QString ours;
    QString theirs;
};

template <typename Ours, typename Theirs>
void race(const char* what, const char* baseline, Ours ours, Theirs theirs, const Outputs& outputs = {})
{
    Cost oursBest;
    Cost theirsBest;
    for (int round = 0; round < Rounds; ++round) {
        if (round % 2 == 0) {
            theirsBest = best(theirsBest, measure(theirs, outputs.theirs));
            oursBest = best(oursBest, measure(ours, outputs.ours));
        } else {
            oursBest = best(oursBest, measure(ours, outputs.ours));
            theirsBest = best(theirsBest, measure(theirs, outputs.theirs));
        }
    }
    std::printf("%-12s best of %d: %.3f s (processor %.3f s), %-4s %.3f s (processor %.3f s), ratio %.2f "
                "(processor %.2f)\n",
                what, Rounds, oursBest.wall, oursBest.cpu, baseline, theirsBest.wall, theirsBest.cpu,
                oursBest.wall / theirsBest.wall, oursBest.cpu / theirsBest.cpu);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/varnok-copy-XXXXXX"));
    // The library registers its event source when it is loaded: keep that out of the real machine hive.
    qputenv("VARNOK_REGISTRY_DIR", QFile::encodeName(dir.path() + QStringLiteral("/registry")));
    void* library = dlopen(QFile::encodeName(app.applicationDirPath() + QStringLiteral("/libvarnok.so")), RTLD_NOW);
    if (!dir.isValid() || library == nullptr) {
        std::fprintf(stderr, "cannot prepare: %s\n", library == nullptr ? dlerror() : "no temporary folder");
        return 1;
    }
    const auto fioCopy = reinterpret_cast<Copy>(dlsym(library, "FIO_COPY"));
    const auto fioCompare = reinterpret_cast<Compare>(dlsym(library, "fio_Compare"));
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString byCp = dir.filePath(QStringLiteral("by-cp"));
    const QString byLibrary = dir.filePath(QStringLiteral("by-library"));
    std::printf("writing a 1 GiB file in %s\n", qPrintable(dir.path()));
    if (!writeRandomFile(source)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }

    BSTR sourceName = nameVariable(source);
    BSTR copyName = nameVariable(byLibrary);
    race(
        "FIO_COPY", "cp", [&] { return fioCopy(&sourceName, &copyName, 0) == 1; },
        [&] {
            return runTool(QStringLiteral("cp"), {source, byCp});
        },
        {byLibrary, byCp});
    race(
        "fio_Compare", "cmp", [&] { return fioCompare(&sourceName, &copyName) == 1; },
        [&] {
            return runTool(QStringLiteral("cmp"), {source, byCp});
        });
    SysFreeString(sourceName);
    SysFreeString(copyName);
    dlclose(library);
    return 0;
}
