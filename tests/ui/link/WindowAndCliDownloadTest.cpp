// One recorder downloaded through the window (Link, Read Data, Save) and through korvalo-cli
// download, both over the real serial port to korvalo-sim: the data files and what each
// archive holds of the download are the same, apart from the PC and the time of the import.
#include "support/core/CliRun.h"
#include "support/serial/SimProcess.h"
#include "support/ui/LinkFixture.h"

#include "core/archive/Archive.h"
#include "core/archive/AuditChain.h"
#include "ui/archive/ArchiveService.h"
#include "ui/files/FileCommands.h"
#include "ui/link/LinkService.h"
#include "ui/link/ReadDataCommand.h"
#include "ui/link/frmhistorytime.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace korvalo::test {
namespace {

constexpr int kWaitMs = 20000;
const QString kTitle = QStringLiteral("Room 12"); // within the title block's 8 characters

ArchiveTarget sqliteAt(const QString& path) {
    ArchiveTarget target;
    target.path = path;
    return target;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What an archive holds of its one download, without what names the PC and the time: the
// recorder, the series row (its records by their digest), and the details of the import and
// download entries.
struct ArchivedDownload {
    QVariantMap series;
    QJsonObject importEntry;
    QJsonObject downloadEntry;
};

// Readable forms for the comparisons: a column a line.
std::string text(const QVariantMap& row) {
    QString lines;
    for (auto it = row.begin(); it != row.end(); ++it)
        lines += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char('\n');
    return lines.toStdString();
}

std::string text(const QJsonObject& details) {
    return auditDetailsText(details).toStdString();
}

std::optional<ArchivedDownload> archivedDownload(const QString& path) {
    Archive archive(sqliteAt(path));
    if (!archive.open())
        return std::nullopt;
    QSqlQuery query(archive.database());
    if (!query.exec(QStringLiteral(
            "SELECT r.type_name, r.title, r.description, s.source, s.source_name, s.device, "
            "s.sample_count, s.first_time, s.last_time, s.channels, s.records_sha256, "
            "s.records_format, s.recording FROM series s JOIN recorders r ON r.id = s.recorder_id "
            "WHERE s.source = 'download'")) ||
        !query.next())
        return std::nullopt;
    ArchivedDownload download;
    const QSqlRecord row = query.record();
    for (int i = 0; i < row.count(); ++i)
        download.series.insert(row.fieldName(i), row.value(i));
    if (query.next())
        return std::nullopt; // one download only
    const auto entries = archive.auditEntries();
    if (!entries)
        return std::nullopt;
    for (const AuditEntry& entry : *entries) {
        if (entry.kind == audit::kDownload)
            download.downloadEntry = entry.details;
        else if (entry.kind == audit::kImport && entry.details.value("row")["source"] == "download")
            download.importEntry = entry.details;
    }
    // The row in the import entry names the PC and the time as its series row does.
    QJsonObject entryRow = download.importEntry.value("row").toObject();
    for (const char* key : {"imported_at", "host", "user", "utc_offset"})
        entryRow.remove(QLatin1String(key));
    download.importEntry.insert(QStringLiteral("row"), entryRow);
    return download;
}

class WindowAndCliDownload : public LinkFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_archiveTarget = sqliteAt(m_dir.filePath(QStringLiteral("window.sqlite")));
        LinkFixture::SetUp();
        if (!testing::cliBuilt() ||
            !m_sim.start({"--title", kTitle, "--words", "640", "--start", "2006-05-07 08:00:00"}))
            GTEST_SKIP() << "korvalo-cli or korvalo-sim is not built";
        // COM1 is the simulator's terminal for the window and for the command line.
        writePorts(m_appDir.filePath(QStringLiteral("ports.txt")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("config/korvalo")));
        writePorts(m_dir.filePath(QStringLiteral("config/korvalo/ports.txt")));
        const AppServices desktop;
        m_main->services().openLine = desktop.openLine;
        m_main->services().linkClock = desktop.linkClock;
    }
    void TearDown() override {
        LinkFixture::TearDown(); // closes the port before the terminal goes
        m_sim.stop();
    }

    void writePorts(const QString& path) const {
        QFile ports(path);
        ASSERT_TRUE(ports.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ports.write(m_sim.path().toUtf8() + '\n');
    }

    // Link on COM1 as "TH-2", Read Data of segments 2 .. 3, Save as out; the window is closed
    // once its archive writer has written everything.
    void downloadThroughTheWindow(const QString& out) {
        ASSERT_NE(linkedWindow(0, 0), nullptr);
        m_main->services().runSegmentDialog = [](frmhistorytime& dialog) {
            dialog.Combo1(0)->setCurrentIndex(2);
            dialog.Combo1(1)->setCurrentIndex(3);
            dialog.Command1_Click();
        };
        QSignalSpy read(&linkService(*m_main), &LinkService::readDataFinished);
        readCommand(*m_main);
        ASSERT_TRUE(read.wait(kWaitMs));
        ASSERT_TRUE(read.first().first().toBool()) << m_dialogs.messages().join('\n').toStdString();
        m_dialogs.files.push_back({out, 1});
        saveCommand(*m_main);
        m_main->archive().waitUntilTried();
        ASSERT_TRUE(m_main->archive().problem().isEmpty())
            << m_main->archive().problem().toStdString();
        m_main.reset();
    }

    testing::CliRun downloadThroughTheCli(const QString& out) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath("config"));
        environment.insert(QStringLiteral("KORVALO_ARCHIVE"), m_dir.filePath("cli.sqlite"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(testing::cliProgram(),
                      {"download", "--port", "COM1", "--type", "TH-2", "--device-table",
                       KORVALO_TEST_DATA_DIR "/linkui/device.txt", "--from", "2", "--to", "3", "-o",
                       out});
        testing::CliRun run;
        if (!process.waitForFinished(kWaitMs)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitCode();
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QTemporaryDir m_dir;
    testing::SimProcess m_sim;
};

TEST_F(WindowAndCliDownload, GiveTheSameDataFileAndArchiveSeries) {
    const QString windowFile = m_dir.filePath(QStringLiteral("window.vrd"));
    const QString cliFile = m_dir.filePath(QStringLiteral("cli.vrd"));
    ASSERT_NO_FATAL_FAILURE(downloadThroughTheWindow(windowFile));
    const testing::CliRun cli = downloadThroughTheCli(cliFile);
    // A ports.txt beside the programs (left by ./run) would come before the test's own.
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();

    const QByteArray windowBytes = fileBytes(windowFile);
    EXPECT_TRUE(windowBytes.startsWith("\"" + kTitle.toUtf8() + "\"\r\n\"TH-2\"\r\n"))
        << windowBytes.left(80).toStdString();
    EXPECT_EQ(fileBytes(cliFile), windowBytes);

    const auto window = archivedDownload(m_dir.filePath(QStringLiteral("window.sqlite")));
    const auto commandLine = archivedDownload(m_dir.filePath(QStringLiteral("cli.sqlite")));
    ASSERT_TRUE(window && commandLine);
    EXPECT_EQ(window->series.value("source_name").toString(), QStringLiteral("COM1"));
    EXPECT_EQ(window->series.value("device").toString(), m_sim.path());
    EXPECT_EQ(window->series.value("title").toString(), kTitle);
    EXPECT_EQ(text(commandLine->series), text(window->series));

    EXPECT_EQ(window->downloadEntry.value("port").toString(), QStringLiteral("COM1"));
    EXPECT_EQ(window->downloadEntry.value("device").toString(), m_sim.path());
    EXPECT_EQ(window->downloadEntry.value("segments").toString(), QStringLiteral("2 .. 3"));
    EXPECT_EQ(text(commandLine->downloadEntry), text(window->downloadEntry));
    EXPECT_FALSE(window->importEntry.isEmpty());
    EXPECT_EQ(text(commandLine->importEntry), text(window->importEntry));
}

} // namespace
} // namespace korvalo::test
