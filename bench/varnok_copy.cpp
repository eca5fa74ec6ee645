// FIO_COPY against cp on a 1 GiB file, and fio_Compare against cmp on two such files, in the same run (the goal is
// a ratio within 1.10). Each tool runs three times in turn with the page cache written back before every run; the
// best time of each counts. Usage: varnok_copy [folder for the files, default the temp folder].

#include "platform/winapi/bstr.h"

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
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 FileSize = qint64{1} << 30;
constexpr int Rounds = 3;

using Copy = int32_t (*)(BSTR*, BSTR*, int32_t);
using Compare = int32_t (*)(BSTR*, BSTR*);

// A string variable as a foreign caller holds it.
class Variable
{
public:
    explicit Variable(const QString& path)
    {
        const QByteArray bytes = QFile::encodeName(path);
        mValue = SysAllocStringByteLen(bytes.constData(), static_cast<uint32_t>(bytes.size()));
    }
    ~Variable() { SysFreeString(mValue); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    BSTR* address() { return &mValue; }

private:
    BSTR mValue = nullptr;
};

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

// Seconds one run takes, after the earlier runs' data has been written back; a failed run counts as infinite.
template <typename Work> double timed(Work work)
{
    sync();
    QElapsedTimer timer;
    timer.start();
    const bool ok = work();
    return ok ? static_cast<double>(timer.nsecsElapsed()) / 1e9 : 1e300;
}

bool runTool(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

void report(const char* what, const char* baseline, double ours, double theirs)
{
    std::printf("%-12s best of %d: %.3f s, %-4s %.3f s, ratio %.2f\n", what, Rounds, ours, baseline, theirs,
                ours / theirs);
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
    const auto copy = reinterpret_cast<Copy>(dlsym(library, "FIO_COPY"));
    const auto compare = reinterpret_cast<Compare>(dlsym(library, "fio_Compare"));
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString byCp = dir.filePath(QStringLiteral("by-cp"));
    const QString byLibrary = dir.filePath(QStringLiteral("by-library"));
    std::printf("writing a 1 GiB file in %s\n", qPrintable(dir.path()));
    if (!writeRandomFile(source)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }

    double cpBest = 1e300;
    double copyBest = 1e300;
    for (int round = 0; round < Rounds; ++round) {
        QFile::remove(byCp);
        cpBest = std::min(cpBest, timed([&] { return runTool(QStringLiteral("cp"), {source, byCp}); }));
        QFile::remove(byLibrary);
        copyBest = std::min(copyBest, timed([&] {
                                Variable from(source);
                                Variable to(byLibrary);
                                return copy(from.address(), to.address(), 0) == 1;
                            }));
    }
    report("FIO_COPY", "cp", copyBest, cpBest);

    double cmpBest = 1e300;
    double compareBest = 1e300;
    for (int round = 0; round < Rounds; ++round) {
        cmpBest = std::min(cmpBest, timed([&] { return runTool(QStringLiteral("cmp"), {source, byCp}); }));
        compareBest = std::min(compareBest, timed([&] {
                                   Variable first(source);
                                   Variable second(byLibrary);
                                   return compare(first.address(), second.address()) == 1;
                               }));
    }
    report("fio_Compare", "cmp", compareBest, cmpBest);
    dlclose(library);
    return 0;
}
