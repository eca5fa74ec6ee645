// The layers of src/, bottom to top: a file may include its own layer and those below it, never one above. The
// rank of each folder is written here once; a new folder gets its place in this table or the test names it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct Layer
{
    const char* folder;
    int rank;
};

const Layer Layers[] = {
    {"winapi", 0},        {"dsmouse", 1},       {"varnok", 2},       {"core/platform", 3}, {"core/transport", 4},
    {"core/services", 5}, {"core/gateways", 6}, {"core/drivers", 7}, {"core/program", 8},  {"net", 9},
    {"phone", 10},        {"keyring", 11},      {"gui/x11", 12},     {"gui/widgets", 13},  {"gui/capture", 14},
    {"gui/setup", 15},    {"gui/windows", 16},  {"main.cpp", 17},
};

// The rank of a path relative to src/: that of the longest folder it lies in; none outside every layer.
std::optional<int> rankOf(const QString& path)
{
    std::optional<int> rank;
    qsizetype matched = -1;
    for (const Layer& layer : Layers) {
        const QString folder = QString::fromLatin1(layer.folder);
        if ((path == folder || path.startsWith(folder + u'/')) && folder.size() > matched) {
            rank = layer.rank;
            matched = folder.size();
        }
    }
    return rank;
}

// Every quoted include under the folder that reaches a layer above its file's, or lies outside every layer, as
// "file:line: include".
QStringList wrongIncludes(const QString& sourceFolder)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    const QDir source(sourceFolder);
    QStringList wrong;
    QDirIterator files(sourceFolder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = source.relativeFilePath(files.next());
        const std::optional<int> own = rankOf(file);
        QFile text(source.filePath(file));
        if (!text.open(QIODevice::ReadOnly)) {
            wrong.append(file + QStringLiteral(": cannot be read"));
            continue;
        }
        QTextStream lines(&text);
        for (int number = 1; !lines.atEnd(); ++number) {
            const QRegularExpressionMatch found = include.match(lines.readLine());
            if (!found.hasMatch()) {
                continue;
            }
            const QString target = found.captured(1);
            const std::optional<int> reached = rankOf(target);
            if (!own || !reached || *reached > *own) {
                wrong.append(file + u':' + QString::number(number) + QStringLiteral(": ") + target);
            }
        }
    }
    wrong.sort();
    return wrong;
}

} // namespace

TEST(Layers, NoIncludeUnderSrcReachesALayerAboveItsOwn)
{
    EXPECT_EQ(wrongIncludes(QStringLiteral(PELMORA_SOURCE_DIR)).join(u'\n').toStdString(), "");
}

TEST(Layers, AnIncludeThatRunsUpOrOutsideEveryLayerIsNamedWithItsLine)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const auto write = [&tree](const QString& path, const QByteArray& text) {
        ASSERT_TRUE(QDir(tree.path()).mkpath(QFileInfo(path).path()));
        QFile file(tree.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("core/transport/Exchange.cpp"), "#include \"core/transport/Exchange.h\"\n"
                                                         "#include \"core/platform/ProgramError.h\"\n"
                                                         "#include <QString>\n"
                                                         "  #  include \"gui/windows/frmMain.h\"\n"
                                                         "#include \"app/globals.h\"\n");
    write(QStringLiteral("gui/setup/Panel.cpp"),
          "#include \"gui/widgets/Twips.h\"\n#include \"gui/windows/frmMain.h\"\n");
    write(QStringLiteral("tools/Loose.cpp"), "#include \"winapi/registry.h\"\n");

    EXPECT_EQ(wrongIncludes(tree.path()),
              (QStringList{QStringLiteral("core/transport/Exchange.cpp:4: gui/windows/frmMain.h"),
                           QStringLiteral("core/transport/Exchange.cpp:5: app/globals.h"),
                           QStringLiteral("gui/setup/Panel.cpp:2: gui/windows/frmMain.h"),
                           QStringLiteral("tools/Loose.cpp:1: winapi/registry.h")}));
}
