/*
 * Checks the bsLogFile writers byte for byte against three files in a temporary folder: the
 * application log, the trace and the SMS log. The fixture points DataPath and the three file paths
 * at that folder, turns both log switches on, freezes the log clock and captures message boxes,
 * and TearDown puts back the clock and box handler it replaced. Each test then writes through
 * WriteAppLog, WriteTrace, WriteSmsLog or LogError and compares file bytes, return values, failure
 * reports or file modes. The tmpfs test needs root and skips itself otherwise.
 */
#include "core/platform/ProgramError.h"
#include "core/services/MessageBox.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The frozen clock returns this instant, so every expected line begins with the same timestamp and
// the golden bytes stay fixed.
const QDateTime FixedTime(QDate(2007, 5, 14), QTime(9, 3, 7));

// A file that cannot be opened reads as "<absent>" rather than as empty bytes, so a test can tell
// a log that was never created from an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

class LogFileTest : public ::testing::Test
{
protected:
    // The clock and handler are swapped in after the paths are set, and the previous ones are kept
    // so TearDown can restore them for later tests.
    void SetUp() override
    {
        testenv::freshRegistryDir();
        // An ASSERT here stops the test before any path points into a folder that does not exist.
        ASSERT_TRUE(mFolder.isValid());
        DataPath = mFolder.path() + QLatin1Char('/');
        AppLogFile = DataPath + QStringLiteral("APPLOG.TXT");
        TraceFile = DataPath + QStringLiteral("TRACE.TXT");
        SmsLogFile = DataPath + QStringLiteral("SMSLOG.TXT");
        Settings = std::make_unique<clsSettings>();
        // Both switches start on, so each log writes unless a test turns its switch off.
        Settings->setDoLog(true);
        Settings->setDoLogSMS(true);
        mPreviousClock = bsLogFile::SetClock([] { return FixedTime; });
        // The handler records each box text, requires the error icon and answers Ok at once, so no
        // dialog waits for a user.
        mPreviousHandler = bsHelper::SetMessageBoxHandler([this](const QString& text, bsHelper::BoxIcon icon, auto) {
            mBoxes.append(text);
            EXPECT_EQ(icon, bsHelper::BoxIcon::Error);
            return bsHelper::BoxAnswer::Ok;
        });
    }

    // Restores in reverse of SetUp; resetting Settings drops the object the switches were set on.
    void TearDown() override
    {
        bsLogFile::SetClock(mPreviousClock);
        bsHelper::SetMessageBoxHandler(mPreviousHandler);
        Settings.reset();
    }

    // LogError is given no error number, source or description, yet the expected lines hold them,
    // so it reads them from the ProgramError being handled; this is why it is called inside the
    // catch.
    void logError(qint32 number, const QString& source, const QString& description, bool showBox)
    {
        try {
            throw ProgramError(number, source, description);
        } catch (...) {
            bsLogFile::LogError(QStringLiteral("frmMain:Init"), showBox);
        }
    }

    QTemporaryDir mFolder;
    QStringList mBoxes;
    bsLogFile::Clock mPreviousClock;
    bsHelper::MessageBoxHandler mPreviousHandler;
};

} // namespace

// A plain entry, an error line and a non-ASCII entry, each ending in CR LF with a star after the
// timestamp.
TEST_F(LogFileTest, ApplicationLogLinesAndErrorLinesMatchTheGoldenBytesInUtf8)
{
    bsLogFile::WriteAppLog(QStringLiteral("Start:Pelmora"), false);
    logError(91, QStringLiteral("Pelmora"), QStringLiteral("Object variable not set"), false);
    bsLogFile::WriteAppLog(QStringLiteral("Gr\u00fc\u00dfe \u20ac"), false);

    // The non-ASCII text appears as UTF-8: ü as C3 BC, ß as C3 9F, € as E2 82 AC. The literal is
    // split after \x9F so the following "e" is not read as another hex digit.
    EXPECT_EQ(contents(AppLogFile), QByteArray("2007-05-14T09:03:07*Start:Pelmora\r\n"
                                               "2007-05-14T09:03:07*frmMain:Init No=91 Src=Pelmora "
                                               "Desc=Object variable not set\r\n"
                                               "2007-05-14T09:03:07*Gr\xC3\xBC\xC3\x9F"
                                               "e \xE2\x82\xAC\r\n"));
    // showBox was false, so LogError showed nothing.
    EXPECT_TRUE(mBoxes.isEmpty());
}

// While a KeepOpen lives, entries go through the handle opened first, so the second entry follows
// the renamed file rather than creating a new one under the old name.
TEST_F(LogFileTest, WhileKeptOpenEntriesGoToTheFileOpenedFirst)
{
    const QString moved = AppLogFile + QStringLiteral(".moved");
    {
        const bsLogFile::KeepOpen open;
        ASSERT_TRUE(bsLogFile::WriteAppLog(QStringLiteral("one"), false));
        ASSERT_TRUE(QFile::rename(AppLogFile, moved));
        ASSERT_TRUE(bsLogFile::WriteAppLog(QStringLiteral("two"), false));
    }
    // Closed again: the next entry opens the file by its name.
    ASSERT_TRUE(bsLogFile::WriteAppLog(QStringLiteral("three"), false));
    EXPECT_EQ(contents(moved), QByteArray("2007-05-14T09:03:07*one\r\n2007-05-14T09:03:07*two\r\n"));
    EXPECT_EQ(contents(AppLogFile), QByteArray("2007-05-14T09:03:07*three\r\n"));
}

// With DoLog off, an entry passed true and an error from LogError are still written, while the
// unforced entries and the trace are dropped.
TEST_F(LogFileTest, WithLoggingOffOnlyForcedAndErrorLinesAreWritten)
{
    Settings->setDoLog(false);
    bsLogFile::WriteAppLog(QStringLiteral("Start:Pelmora"), false);
    bsLogFile::WriteTrace(true, QStringLiteral("host:80"), QStringLiteral("GET / HTTP/1.0"));
    logError(53, QStringLiteral("bsHelper"), QStringLiteral("File not found"), true);
    bsLogFile::WriteAppLog(QStringLiteral("Communication Error 2:refused"), true);
    bsLogFile::WriteAppLog(QStringLiteral("*END*"), false);

    EXPECT_EQ(contents(AppLogFile),
              QByteArray("2007-05-14T09:03:07*frmMain:Init No=53 Src=bsHelper Desc=File not found\r\n"
                         "2007-05-14T09:03:07*Communication Error 2:refused\r\n"));
    // The trace file is not even created while logging is off.
    EXPECT_EQ(contents(TraceFile), QByteArray("<absent>"));
    // The box shows the description that was logged.
    EXPECT_EQ(mBoxes, QStringList{QStringLiteral("File not found")});
}

TEST_F(LogFileTest, TraceRecordsHoldHeadAndBodyAsTheyAre)
{
    // A trace record is a header line of timestamp, S for sent or R for received, and host,
    // followed by the body unchanged and one more CR LF; here the body's own blank line makes
    // three CR LFs in a row.
    bsLogFile::WriteTrace(true, QStringLiteral("sms.example:80"), QStringLiteral("GET /send?to=0049 HTTP/1.0\r\n\r\n"));
    bsLogFile::WriteTrace(false, QStringLiteral("sms.example:80"),
                          QStringLiteral("HTTP/1.0 200 OK\r\n\r\nGesch\u00e4ft"));

    EXPECT_EQ(contents(TraceFile), QByteArray("2007-05-14T09:03:07*S*sms.example:80*\r\n"
                                              "GET /send?to=0049 HTTP/1.0\r\n\r\n\r\n"
                                              "2007-05-14T09:03:07*R*sms.example:80*\r\n"
                                              "HTTP/1.0 200 OK\r\n\r\nGesch\xC3\xA4"
                                              "ft\r\n"));
}

// The first row into a new SMS log comes after a tab-separated header; the flag is written as True
// or False.
TEST_F(LogFileTest, SmsLogStartsWithTheHeaderAndJoinsServerLines)
{
    bsLogFile::WriteSmsLog(QStringLiteral("00491701234567"), QStringLiteral("Sch\u00f6ne Gr\u00fc\u00dfe"), true,
                           QStringLiteral("OK\r\nID 17"));
    bsLogFile::WriteSmsLog(QStringLiteral("0044 20"), QStringLiteral("a\tb"), false, QStringLiteral("bad\rx\ny"));

    // In the server message each CR and each LF becomes a bar, so CR LF gives "||"; a tab in the
    // text becomes a space.
    EXPECT_EQ(contents(SmsLogFile), QByteArray("Time\tTarget\tSMS\tSuccess\tServer-Message\r\n"
                                               "2007-05-14T09:03:07\t00491701234567\tSch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F"
                                               "e\tTrue\tOK||ID 17\r\n"
                                               "2007-05-14T09:03:07\t0044 20\ta b\tFalse\tbad|x|y\r\n"));
}

// Tabs and line breaks are neutralised in every field, the target included, so the forged text
// stays inside its own field.
TEST_F(LogFileTest, TabsAndLineBreaksInAnyFieldCannotSplitOrForgeARow)
{
    // A text that would otherwise add a whole row of its own.
    const QString forged = QStringLiteral("hi\r\n2007-01-01T00:00:00\t0049\tforged\tTrue\tOK");
    bsLogFile::WriteSmsLog(QStringLiteral("0049\t1"), forged, true, QStringLiteral("a\tb\r\nc"));

    // Splitting on LF gives the header, the one row and an empty piece after the last LF, hence
    // three parts; four tabs mean exactly five fields.
    const QList<QByteArray> lines = contents(SmsLogFile).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QByteArray("2007-05-14T09:03:07\t0049 1\thi||2007-01-01T00:00:00 0049 forged True OK\tTrue\t"
                                   "a b||c\r"));
    EXPECT_EQ(lines[1].count('\t'), 4);
}

// An answer's terminal commands, NUL, DEL and C1 characters are written as text: each log keeps only the line
// breaks and tabs its format has, so a log shown on a terminal runs no command and no line is cut short.
TEST_F(LogFileTest, ControlCharactersOfAnAnswerAreWrittenAsText)
{
    // The answer mixes tab, CR LF, a lone CR, escape, bell, NUL, DEL, a C1 character and a euro
    // sign.
    const QString answer =
        QStringLiteral("a\tb\r\nc\rd\u001b[2J\u0007") + QChar(0) + QStringLiteral("\u007f\u0090 \u20ac");
    bsLogFile::WriteAppLog(answer, false);
    bsLogFile::WriteTrace(false, QStringLiteral("sms.example:80\u001b[2J"), answer);
    bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("Hi"), false, answer);

    // The application log and trace keep tab, CR and LF but write the other control characters as
    // \xNN text; the euro sign stays UTF-8.
    EXPECT_EQ(contents(AppLogFile),
              QByteArray("2007-05-14T09:03:07*a\tb\r\nc\rd\\x1b[2J\\x07\\x00\\x7f\\x90 \xE2\x82\xAC\r\n"));
    // The host in the trace header is escaped in the same way.
    EXPECT_EQ(contents(TraceFile), QByteArray("2007-05-14T09:03:07*R*sms.example:80\\x1b[2J*\r\n"
                                              "a\tb\r\nc\rd\\x1b[2J\\x07\\x00\\x7f\\x90 \xE2\x82\xAC\r\n"));
    // The SMS log additionally turns the tab into a space and CR LF and the lone CR into bars.
    EXPECT_EQ(
        contents(SmsLogFile),
        QByteArray("Time\tTarget\tSMS\tSuccess\tServer-Message\r\n"
                   "2007-05-14T09:03:07\t0049\tHi\tFalse\ta b||c|d\\x1b[2J\\x07\\x00\\x7f\\x90 \xE2\x82\xAC\r\n"));
}

// The header depends on the file being empty, not on it being missing: an existing empty file gets
// it, a file with content does not.
TEST_F(LogFileTest, SmsLogHeaderGoesOnlyIntoAnEmptyFile)
{
    QFile existing(SmsLogFile);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("x"), true, QString());
    EXPECT_TRUE(contents(SmsLogFile).startsWith("Time\tTarget\tSMS\tSuccess\tServer-Message\r\n2007"));

    QFile::remove(SmsLogFile);
    // The file was removed just before, so this open creates it anew with one earlier line.
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier line\r\n");
    existing.close();
    bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("x"), true, QString());
    EXPECT_EQ(contents(SmsLogFile), QByteArray("earlier line\r\n2007-05-14T09:03:07\t0049\tx\tTrue\t\r\n"));
}

// Changing a switch between two calls changes what the next call does, so neither switch is
// cached.
TEST_F(LogFileTest, SwitchesAreReadAtEveryCall)
{
    Settings->setDoLogSMS(false);
    bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("x"), true, QString());
    EXPECT_EQ(contents(SmsLogFile), QByteArray("<absent>"));

    Settings->setDoLog(false);
    bsLogFile::WriteAppLog(QStringLiteral("off"), false);
    Settings->setDoLog(true);
    bsLogFile::WriteAppLog(QStringLiteral("on"), false);
    EXPECT_EQ(contents(AppLogFile), QByteArray("2007-05-14T09:03:07*on\r\n"));
}

TEST_F(LogFileTest, ALogThatCannotBeWrittenStopsNobodyAndIsReportedOnce)
{
    // A missing folder, a folder in the file's place, a file that may not be written.
    const QString readOnly = DataPath + QStringLiteral("readonly.txt");
    // Creates the file empty, then leaves only owner read permission.
    QFile(readOnly).open(QIODevice::WriteOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    // A folder named TRACE.TXT stands where the trace file would go.
    ASSERT_TRUE(QDir().mkdir(DataPath + QStringLiteral("TRACE.TXT")));
    AppLogFile = DataPath + QStringLiteral("missing/APPLOG.TXT");
    SmsLogFile = readOnly;

    QStringList reports;
    const bsLogFile::FailureReport previous =
        bsLogFile::SetFailureReport([&reports](const QString& description) { reports.append(description); });
    bool written = true;
    // Even a forced entry returns false instead of throwing when its file cannot be written.
    EXPECT_NO_THROW(written = bsLogFile::WriteAppLog(QStringLiteral("x"), true));
    EXPECT_FALSE(written);
    EXPECT_FALSE(bsLogFile::WriteTrace(true, QStringLiteral("h"), QStringLiteral("b")));
    // Root may write any file: only a normal user sees this one refused.
    if (::geteuid() != 0) {
        EXPECT_FALSE(bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("x"), true, QString()));
    }
    bsLogFile::SetFailureReport(previous);

    // Up to three writes fail here, yet the callback hears of it once, and that report names the
    // application log's path.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(AppLogFile)) << reports[0].toStdString();
}

TEST_F(LogFileTest, LogsAreTheUsersAloneAndNeverFollowALink)
{
    // A 022 umask would allow mode 0644, so finding 0600 shows the logs set their own mode.
    const mode_t previousMask = ::umask(022);
    bsLogFile::WriteAppLog(QStringLiteral("x"), true);
    bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("x"), true, QString());
    ::umask(previousMask);
    for (const QString& file : {AppLogFile, SmsLogFile}) {
        struct stat info
        {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file.toStdString();
    }

    // A link planted in the trace's place points at a file of the user's that must stay as it is.
    const QString target = DataPath + QStringLiteral("precious.txt");
    QFile precious(target);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep");
    precious.close();
    // A symbolic link now sits at the trace path; the write must fail rather than write through
    // it, and its report is silenced.
    ASSERT_TRUE(QFile::link(target, TraceFile));
    const bsLogFile::FailureReport previous = bsLogFile::SetFailureReport([](const QString&) {});
    EXPECT_FALSE(bsLogFile::WriteTrace(true, QStringLiteral("h"), QStringLiteral("b")));
    bsLogFile::SetFailureReport(previous);
    EXPECT_EQ(contents(target), QByteArray("keep"));
}

TEST_F(LogFileTest, ASmsLogLockedByAnotherWriterIsAFailedEntryAfterAShortWait)
{
    bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("first"), true, QString());
    // A separate open() gives another open file description, so its flock conflicts with the log's
    // own lock even inside this process.
    const int holder = ::open(QFile::encodeName(SmsLogFile).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // Another open file description of the same file, as another process would have.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    QStringList reports;
    const bsLogFile::FailureReport previous =
        bsLogFile::SetFailureReport([&reports](const QString& description) { reports.append(description); });
    // The writer gives up after a short wait, returns false, reports once and adds no row.
    EXPECT_FALSE(bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("second"), true, QString()));
    bsLogFile::SetFailureReport(previous);
    ::close(holder);
    EXPECT_EQ(reports.size(), 1);
    EXPECT_FALSE(contents(SmsLogFile).contains("second"));
}

TEST_F(LogFileTest, OnAFullDiskARowIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir mountPoint;
    const QByteArray path = QFile::encodeName(mountPoint.path());
    // A 64 KiB tmpfs gives a disk that fills quickly; mounting needs root, so others skip.
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    SmsLogFile = mountPoint.filePath(QStringLiteral("SMSLOG.TXT"));
    {
        // Fill the disk up to a little room.
        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        // Writes 1 KiB blocks until a write or flush fails, then shrinks the filler by 8 KiB so
        // only a little room is left.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        ASSERT_TRUE(filler.resize(filler.size() - 8192));
    }
    QStringList reports;
    const bsLogFile::FailureReport previous =
        bsLogFile::SetFailureReport([&reports](const QString& description) { reports.append(description); });
    EXPECT_TRUE(bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("short"), true, QString()));
    const QByteArray before = contents(SmsLogFile);
    // A 20000-character text needs more than the room left, so the write fails and the file stays
    // exactly as before, with no partial row.
    EXPECT_FALSE(bsLogFile::WriteSmsLog(QStringLiteral("0049"), QString(20000, QLatin1Char('y')), true, QString()));
    EXPECT_EQ(contents(SmsLogFile), before);
    EXPECT_EQ(reports.size(), 1);
    // The failed row left no trace, so a short row still fits and follows the earlier content
    // directly.
    EXPECT_TRUE(bsLogFile::WriteSmsLog(QStringLiteral("0049"), QStringLiteral("after"), true, QString()));
    bsLogFile::SetFailureReport(previous);
    EXPECT_EQ(contents(SmsLogFile), before + "2007-05-14T09:03:07\t0049\tafter\tTrue\t\r\n");
    ::umount(path.constData());
}

TEST_F(LogFileTest, EntriesOfConcurrentWritersNeverInterleave)
{
    constexpr int Writers = 4;
    constexpr int EntriesEach = 200;
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        // Writer w fills its text with letter a plus w, so each thread's entries are recognisable.
        writers.emplace_back([w] {
            // A long entry, so a split write would show inside the line.
            const QString text = QString(4000, QChar(u'a' + w));
            for (int i = 0; i < EntriesEach; ++i) {
                bsLogFile::WriteTrace(true, QStringLiteral("writer"), text);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }

    const QList<QByteArray> lines = contents(TraceFile).split('\n');
    // 4 writers times 200 entries, each a header line and a body line, give 1600 lines plus the
    // empty piece after the last LF.
    ASSERT_EQ(lines.size(), Writers * EntriesEach * 2 + 1);
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        EXPECT_EQ(lines[i], QByteArray("2007-05-14T09:03:07*S*writer*\r"));
        const QByteArray& body = lines[i + 1];
        // 4000 letters plus the CR left by splitting on LF.
        ASSERT_EQ(body.size(), 4001);
        // All 4000 letters match the first, so no other writer's bytes entered this body.
        EXPECT_EQ(body.count(body.front()), 4000) << "entry " << i / 2;
    }
}
