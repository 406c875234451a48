// Every korvalo-cli output form against targets no writer may replace (a FIFO, a device node, a
// directory: refused before any work, left as they were) and against "-" (standard output holds
// exactly the bytes the file form writes).
#include "core/files/DataFile.h"
#include "support/core/CliRun.h"
#include "support/core/NonRegularFiles.h"
#include "support/serial/SimProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace korvalo;
using korvalo::testing::CliRun;
using korvalo::testing::NonRegularFile;

namespace {

const QString kInput = QStringLiteral(KORVALO_TEST_DATA_DIR "/export/two_channels.vrd");
const QString kRecorderType = QStringLiteral("KV-TH2 Temp/Humidity"); // in device.txt

enum class Source { DataFile, Archive, Recorder };

struct OutputCase {
    const char* name;
    const char* command;          // as the refusal names it
    QStringList arguments;        // "@OUT" stands for the output
    const char* extension;        // of the file form
    QStringList toStandardOutput; // what "-" needs besides
    Source source = Source::DataFile;
};

const OutputCase kForms[] = {
    {"convert_vrd", "convert", {"convert", "@IN", "@OUT"}, ".vrd", {"--format", "vrd"}},
    {"convert_txt", "convert", {"convert", "@IN", "@OUT"}, ".txt", {"--format", "txt"}},
    {"convert_doc", "convert", {"convert", "@IN", "@OUT"}, ".doc", {"--format", "doc"}},
    {"convert_xls", "convert", {"convert", "@IN", "@OUT"}, ".xls", {"--format", "xls"}},
    {"convert_csv", "convert", {"convert", "@IN", "@OUT"}, ".csv", {"--format", "csv"}},
    {"print_sheet", "print", {"print", "@IN", "--sheet", "-o", "@OUT"}, ".pdf", {}},
    {"print_graph", "print", {"print", "@IN", "--graph", "-o", "@OUT"}, ".pdf", {}},
    {"archive_export",
     "archive",
     {"archive", "export", "--recorder", "@TITLE", "-o", "@OUT", "--archive", "@ARCHIVE"},
     ".csv",
     {"--format", "csv"},
     Source::Archive},
    {"download",
     "download",
     {"download", "--port", "@PORT", "--type", kRecorderType, "--from", "2", "--to", "3", "-o",
      "@OUT"},
     ".vrd",
     {},
     Source::Recorder},
};

std::string caseName(const OutputCase& form) {
    return form.name;
}

void PrintTo(const OutputCase& form, std::ostream* out) {
    *out << form.name;
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Standard error without the warnings Qt's GUI start-up may give about the session.
QStringList messageLines(const QString& err) {
    QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf(
        [](const QString& line) { return line.startsWith(QLatin1String("QStandardPaths:")); });
    return lines;
}

// A PDF states the second it was made; two runs may fall in different seconds.
QByteArray withoutCreationDate(QByteArray pdf) {
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+\\-']*\\)"));
    return QString::fromLatin1(pdf).replace(date, QStringLiteral("/CreationDate ()")).toLatin1();
}

class OutputFormFixture {
protected:
    // Whatever the form reads from: the data file is there; the archive gets it imported, the
    // recorder is korvalo-sim. The reason to skip, or nothing.
    std::optional<std::string> prepare(const OutputCase& form) {
        if (!korvalo::testing::cliBuilt())
            return "korvalo-cli is not built";
        if (form.source == Source::Recorder &&
            !m_sim.start({"--words", "640", "--start", "2006-05-07 08:00:00"}))
            return "korvalo-sim is not built";
        if (form.source == Source::Archive) {
            const CliRun imported =
                korvalo::testing::runCli({"archive", "import", kInput, "--archive", archivePath()});
            if (imported.exitCode != 0)
                return "the archive could not be filled: " + imported.err.toStdString();
        }
        return std::nullopt;
    }

    CliRun run(const OutputCase& form, const QString& output) const {
        QStringList arguments;
        for (const QString& argument : form.arguments) {
            if (argument == QLatin1String("@OUT"))
                arguments << output;
            else if (argument == QLatin1String("@IN"))
                arguments << kInput;
            else if (argument == QLatin1String("@PORT"))
                arguments << m_sim.path();
            else if (argument == QLatin1String("@ARCHIVE"))
                arguments << archivePath();
            else if (argument == QLatin1String("@TITLE"))
                arguments << readDataFile(kInput).content.DataTitle;
            else
                arguments << argument;
        }
        if (output == QLatin1String("-"))
            arguments << form.toStandardOutput;
        // Writing nothing to the default archive: that is tested where it is kept.
        if (form.source != Source::Archive)
            arguments << QStringLiteral("--no-archive");
        return korvalo::testing::runCli(arguments);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString archivePath() const { return m_store.filePath(QStringLiteral("archive.sqlite")); }

    QTemporaryDir m_dir;   // the outputs, and nothing else
    QTemporaryDir m_store; // the archive
    korvalo::testing::SimProcess m_sim;
};

class NonRegularTargetCliTest
    : public OutputFormFixture,
      public ::testing::TestWithParam<std::tuple<OutputCase, NonRegularFile>> {};

TEST_P(NonRegularTargetCliTest, IsRefusedBeforeAnyWorkAndLeftAsItWas) {
    const auto& [form, kind] = GetParam();
    const QString target = path(QStringLiteral("target") + QLatin1String(form.extension));
    if (const auto skip = korvalo::testing::makeNonRegularFile(kind, target))
        GTEST_SKIP() << *skip;
    if (const auto skip = prepare(form))
        GTEST_SKIP() << *skip;

    const CliRun refused = run(form, target);
    EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
    EXPECT_EQ(messageLines(refused.err),
              QStringList{QStringLiteral("korvalo-cli %1: %2: not a regular file")
                              .arg(QLatin1String(form.command), target)});
    EXPECT_TRUE(refused.outBytes.isEmpty());
    EXPECT_TRUE(korvalo::testing::isNonRegularFile(kind, target));
    EXPECT_EQ(QDir(m_dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(target).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Forms, NonRegularTargetCliTest,
                         ::testing::Combine(::testing::ValuesIn(kForms),
                                            ::testing::Values(NonRegularFile::Fifo,
                                                              NonRegularFile::CharacterDevice,
                                                              NonRegularFile::Directory)),
                         [](const auto& instance) {
                             return caseName(std::get<0>(instance.param)) + "_" +
                                    korvalo::testing::nonRegularFileName(
                                        std::get<1>(instance.param));
                         });

class StandardOutputCliTest : public OutputFormFixture,
                              public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override {
        // Qt's PDF writer orders its fonts by a hash: the same seed gives the same bytes.
        qputenv("QT_HASH_SEED", "0");
    }
    void TearDown() override { qunsetenv("QT_HASH_SEED"); }
};

TEST_P(StandardOutputCliTest, HoldsTheBytesTheFileFormWrites) {
    const OutputCase& form = GetParam();
    if (const auto skip = prepare(form))
        GTEST_SKIP() << *skip;
    const QString file = path(QStringLiteral("out") + QLatin1String(form.extension));
    const CliRun toFile = run(form, file);
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    const CliRun toStandardOutput = run(form, QStringLiteral("-"));
    ASSERT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.err.toStdString();

    const QByteArray written = contents(file);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(withoutCreationDate(toStandardOutput.outBytes), withoutCreationDate(written));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(file).fileName()})
        << "no file named - is made";
}

INSTANTIATE_TEST_SUITE_P(Forms, StandardOutputCliTest, ::testing::ValuesIn(kForms),
                         [](const auto& instance) { return caseName(instance.param); });

// Standard output has no extension to choose the form by: convert and archive export need
// --format there, and a form it does not name is a usage error as well.
TEST(StandardOutputFormTest, WithoutAFormItIsAUsageErrorNamingTheOption) {
    if (!korvalo::testing::cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    QTemporaryDir store;
    const QString archive = store.filePath(QStringLiteral("archive.sqlite"));
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"convert", kInput, "-"}, "korvalo-cli convert: - (standard output) needs --format"},
        {{"convert", kInput, "-", "--format", "pdf"}, "korvalo-cli convert: --format pdf: "},
        {{"archive", "export", "--recorder", "Cold", "-o", "-", "--archive", archive},
         "korvalo-cli archive: - (standard output) needs --format"},
    };
    for (const auto& usage : cases) {
        const CliRun run = korvalo::testing::runCli(usage.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QLatin1String(usage.message))) << run.err.toStdString();
        EXPECT_TRUE(run.outBytes.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(archive)) << "the archive is not opened for a usage error";
}

// What is sent to standard output cannot be taken back, but a failed write is still a failure:
// convert writes there itself, print through its helper.
TEST(StandardOutputFailureTest, AFullDeviceBehindItExitsOneWithTheReason) {
    if (!korvalo::testing::cliBuilt() || !QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "korvalo-cli is not built or there is no /dev/full";
    const struct {
        QStringList arguments;
        QStringList messages;
    } cases[] = {
        {{"convert", kInput, "-", "--format", "csv", "--no-archive"},
         {"Save File Error", "korvalo-cli convert: standard output: No space left on device"}},
        {{"print", kInput, "--sheet", "-o", "-", "--no-archive"},
         {"Default Printer Error", "korvalo-cli print: standard output: No space left on device"}},
    };
    for (const auto& failing : cases) {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(korvalo::testing::cliProgram(), failing.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
        EXPECT_EQ(messageLines(err), failing.messages);
    }
}

} // namespace
