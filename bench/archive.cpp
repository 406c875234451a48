// The archive: a full download (30001 samples x 4 channels) imported into SQLite and into
// PostgreSQL, and one recorder's month opened from an archive of 10 million samples, and the
// check of that archive's whole file.
// The PostgreSQL figures need the server programs (Debian's postgresql); the benchmark starts
// its own server in a temporary folder with scripts/test-postgres.sh and stops it at the end.
#include "core/archive/Archive.h"
#include "core/archive/ArchiveDamage.h"
#include "core/archive/ArchiveSeries.h"
#include "core/archive/ArchiveWriter.h"
#include "support/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <optional>

namespace korvalo {
namespace {

// A full recorder memory: 30001 samples of four channels, one a minute.
DataFileContent fullContent() {
    DataFileContent content;
    content.DataTitle = QStringLiteral("Cold room 3");
    content.RecorderName = QStringLiteral("TH-42");
    content.ChannelCount = kUsedChannels;
    for (int c = 0; c < kUsedChannels; ++c)
        content.ChannelInfo[static_cast<size_t>(c)] = {
            QString::number(c + 1), QStringLiteral("T"), QStringLiteral("C"), {}};
    // UTC has no daylight saving jumps, so each step of 60 seconds gives a new time string and
    // none occurs twice.
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < kMaxSamples; ++i) {
        content.SampleTime.push_back(start.addSecs(60LL * i).toString("yyyy-MM-dd HH:mm:ss"));
        std::array<float, kChannelSlots> values{};
        // A sawtooth that repeats every 250 samples, with each channel one degree above the one
        // before. For i = 257 and c = 2 it gives 20 + 2 + 7 / 10 = 22.7.
        for (int c = 0; c < kUsedChannels; ++c)
            values[static_cast<size_t>(c)] =
                20.0F + static_cast<float>(c) + static_cast<float>(i % 250) / 10.0F;
        content.SampleValue.push_back(values);
    }
    content.SampleCount = kMaxSamples;
    return content;
}

ArchiveSeries fullDownload() {
    return seriesFromDataset(viewOf(fullContent()), QStringLiteral("download"),
                             QStringLiteral("COM1"));
}

// Built on the first call and then shared, so the SQLite and PostgreSQL imports store exactly the
// same series.
const ArchiveSeries& download() {
    static const ArchiveSeries series = fullDownload();
    return series;
}

// Imports the download into archive with the timing running (it was paused for the set-up);
// false, with the benchmark skipped, when the import fails.
bool importTimed(benchmark::State& state, Archive& archive) {
    // The caller must have paused the timing. It is left running on success, because the next pass
    // of the caller's loop pauses it again.
    state.ResumeTiming();
    if (archive.importSeries(download()))
        return true;
    state.SkipWithError(archive.errorText().toUtf8().constData());
    return false;
}

void BM_ImportFullDownloadSqlite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass gets a new folder and so an empty archive; importing again into the same one
        // would meet samples that are already stored. The folder is declared before the archive so
        // that the archive is destroyed first and the folder is removed after it.
        QTemporaryDir folder;
        ArchiveTarget target;
        target.path = folder.filePath(QStringLiteral("bench.sqlite"));
        Archive archive(target);
        if (!archive.open()) {
            state.SkipWithError(archive.errorText().toUtf8().constData());
            return;
        }
        if (!importTimed(state, archive))
            return;
    }
    // Counts single values, not times: 30001 x 4 = 120004.
    state.counters["samples"] = static_cast<double>(kMaxSamples) * kUsedChannels;
}
BENCHMARK(BM_ImportFullDownloadSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

// The benchmark's own PostgreSQL server, started on first use and stopped at exit.
const QString kPostgresState = QDir::temp().filePath(QStringLiteral("korvalo-bench-postgres"));

// Takes no arguments because std::atexit calls it. The state file's path is what tells the script
// which server to stop, so it must be the one given at the start.
void stopPostgres() {
    QProcess::execute(QStringLiteral(KORVALO_SOURCE_DIR "/scripts/test-postgres.sh"),
                      {QStringLiteral("stop"), kPostgresState});
}

// The lambda runs once per process and its result is kept, a failure included: after a failed
// start, later benchmarks get nullopt at once instead of trying again.
std::optional<QString> postgresSocket() {
    static std::optional<QString> socket = []() -> std::optional<QString> {
        // The result is also nonzero when the script cannot be run at all, since QProcess::execute
        // then returns a negative value.
        if (QProcess::execute(QStringLiteral(KORVALO_SOURCE_DIR "/scripts/test-postgres.sh"),
                              {QStringLiteral("start"), kPostgresState}) != 0)
            return std::nullopt;
        // Registered before the state file is read, so a server that started is stopped even if
        // the read below fails. kPostgresState was constructed before this registration, so it
        // still exists when the handler runs at exit.
        std::atexit(stopPostgres);
        QFile state(kPostgresState);
        if (!state.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The first line of the state file is the socket, which is used as the host name of the
        // connections; trimmed() drops the line break.
        return QString::fromUtf8(state.readLine()).trimmed();
    }();
    return socket;
}

// Creates an empty database over a short-lived connection of its own. The name goes into the SQL
// unquoted, so callers must pass a plain lower-case identifier.
bool createDatabase(const QString& socket, const QString& name) {
    bool ok = false;
    {
        // The inner block destroys db and the query before removeDatabase() is called. Qt warns
        // that the connection is still in use, and breaks its queries, if a QSqlDatabase copy is
        // alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "bench-admin");
        db.setHostName(socket);
        // A connection needs a database that already exists, so this one goes to the server's
        // standard postgres database and not to the one about to be created.
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QStringLiteral("postgres"));
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    }
    QSqlDatabase::removeDatabase("bench-admin");
    return ok;
}

void BM_ImportFullDownloadPostgresql(benchmark::State& state) {
    const std::optional<QString> socket = postgresSocket();
    if (!socket) {
        state.SkipWithError("PostgreSQL's server programs are not installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ArchiveTarget target;
        target.driver = ArchiveDriver::Postgresql;
        target.host = *socket;
        target.user = QStringLiteral("postgres");
        // Id128 gives 32 hex digits without braces or hyphens, of which 16 are kept. The prefix
        // makes the name start with a letter, as an unquoted identifier must, and the random part
        // gives every pass its own database.
        target.database =
            QStringLiteral("b_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        Archive archive(target);
        // The order matters: the database must exist before open() is tried, and migrate() runs
        // only when open() returns false. The benchmark goes on as soon as one of the two
        // succeeds.
        if (!createDatabase(*socket, target.database) || (!archive.open() && !archive.migrate())) {
            state.SkipWithError(archive.errorText().toUtf8().constData());
            return;
        }
        if (!importTimed(state, archive))
            return;
    }
    state.counters["samples"] = static_cast<double>(kMaxSamples) * kUsedChannels;
}
BENCHMARK(BM_ImportFullDownloadPostgresql)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10 recorders x 250000 times (every 2 minutes, about 347 days) x 4 channels: 10 million
// samples, written straight into the tables once and kept in the temporary folder.
constexpr int kRecorders = 10;
constexpr int kTimesPerRecorder = 250000;

// Returns where the archive is, not an open archive; callers open their own. On failure the result
// is nullopt and error holds the text.
std::optional<ArchiveTarget> tenMillionSamples(QString& error) {
    ArchiveTarget target;
    // A file already under this name is used as it is, so a change to the statements below takes
    // effect only once the name changes or the file is deleted.
    target.path = QDir::temp().filePath(QStringLiteral("korvalo-bench-10M-v3.sqlite"));
    // Must be asked before open(), which creates a missing file; afterwards the answer would
    // always be yes and the tables would never be filled.
    const bool exists = QFile::exists(target.path);
    Archive archive(target);
    if (!archive.open()) {
        error = archive.errorText();
        return std::nullopt;
    }
    if (exists)
        return target;
    QSqlQuery query(archive.database());
    // The statements run one by one because Qt's SQLite driver refuses several in one exec().
    // BEGIN and COMMIT make them a single transaction. Each recursive count stops at its bound, so
    // the time index runs from 0 to 249999 and gives 250000 times. Index 250 is 30000 seconds
    // after midnight: time 2025-01-01 08:20:00, value 20.0 + 50 / 10 = 25.0. Each recorder has one
    // series with the same id.
    const QStringList statements = {
        QStringLiteral("BEGIN"),
        QStringLiteral("WITH RECURSIVE r(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM r WHERE "
                       "id < %1) INSERT INTO recorders (id, type_name, title, first_seen, "
                       "last_seen) SELECT id, 'TH-42', 'Room ' || id, '', '' FROM r")
            .arg(kRecorders),
        QStringLiteral("INSERT INTO series (id, recorder_id, source, source_name, imported_at, "
                       "host, os_user, utc_offset, sample_count, first_time, last_time, "
                       "channels, records, records_sha256) SELECT id, id, 'download', '', '', "
                       "'', '', 0, 0, '2025-01-01 00:00:00', '2025-12-31 23:59:59', "
                       "'[{\"number\":1},{\"number\":2},{\"number\":3},{\"number\":4}]', "
                       "x'', '' FROM recorders"),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i "
                       "< %1), c(ch) AS (VALUES (1), (2), (3), (4)) "
                       "INSERT INTO samples (recorder_id, series_id, channel, time, value) "
                       "SELECT r.id, r.id, c.ch, strftime('%Y-%m-%d %H:%M:%S', '2025-01-01', '+' "
                       "|| (n.i * 120) || ' seconds'), 20.0 + (n.i % 100) / 10.0 "
                       "FROM recorders r, n, c ORDER BY r.id, n.i, c.ch")
            .arg(kTimesPerRecorder - 1),
        QStringLiteral("COMMIT"),
    };
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            error = query.lastError().text();
            // A half-filled file must not stay, since the next call would find it and return it as
            // complete.
            QFile::remove(target.path);
            return std::nullopt;
        }
    }
    return target;
}

void BM_OpenOneRecordersMonth(benchmark::State& state) {
    QString error;
    const std::optional<ArchiveTarget> target = tenMillionSamples(error);
    if (!target) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    // The archive used for filling was closed when tenMillionSamples() returned, so this is a
    // fresh connection to the file.
    Archive archive(*target);
    if (!archive.open()) {
        state.SkipWithError(archive.errorText().toUtf8().constData());
        return;
    }
    int samples = 0;
    for (auto _ : state) {
        // Recorder 5, June 2025: 30 days of 720 times.
        const auto count =
            archive.countTimes(5, QStringLiteral("2025-06-01 00:00:00"), "2025-06-30 23:59:59");
        const auto range =
            archive.loadRange(5, QStringLiteral("2025-06-01 00:00:00"), "2025-06-30 23:59:59");
        if (!count || !range) {
            state.SkipWithError(archive.errorText().toUtf8().constData());
            return;
        }
        // SampleCount counts times, not single values, hence the counter's name below.
        samples = range->content.SampleCount;
        benchmark::DoNotOptimize(samples);
    }
    state.counters["times"] = samples;
}
BENCHMARK(BM_OpenOneRecordersMonth)->Unit(benchmark::kMillisecond);

// What archiving an opened full file (30001 x 4) costs in memory above the dataset the window
// holds anyway: the series made from the dataset, handed to the writer's thread as the window
// hands it, and its import into a new SQLite file.
void BM_ArchiveOpenedFullFileMemory(benchmark::State& state) {
    // Made before the loop and kept throughout, so the dataset is already part of the baseline and
    // only the extra cost of archiving is measured.
    const DataFileContent content = fullContent();
    long peakKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        ArchiveTarget target;
        target.path = folder.filePath(QStringLiteral("memory.sqlite"));
        ArchiveWriter writer(target);
        QString failure;
        // The connection names no receiver, so the lambda runs directly wherever the signal is
        // emitted. It captures a local of this pass, which is declared after the writer.
        QObject::connect(&writer, &ArchiveWriter::failed,
                         [&failure](const QString& message, int) { failure = message; });
        // The writer opens its archive before the measured step, as the window's has.
        writer.submitAudit(QStringLiteral("link"), {});
        writer.waitUntilTried();
        // The peak is reset and the baseline read after the warm-up, while the timing is still
        // paused, so memory used to open the archive does not count as a cost of the import.
        bench::resetPeakMemory();
        const long baseline = bench::statusKiB("VmRSS");
        state.ResumeTiming();
        // The series is built inside the call, after the baseline was taken, so its own memory is
        // part of the peak.
        writer.submit(
            seriesFromDataset(viewOf(content), QStringLiteral("file"), QStringLiteral("full.vrd")));
        writer.waitUntilTried();
        // No event loop runs in a benchmark, so a failure reported by way of this thread's event
        // queue would not arrive before the check below without this call.
        QCoreApplication::processEvents();
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            return;
        }
        // Keeps the highest of the passes rather than the last or the mean.
        peakKiB = std::max(peakKiB, bench::peakAboveKiB(baseline));
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_ArchiveOpenedFullFileMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Archives for verify, filled through imports so every series, entry and sample is as the
// program writes them: recorders x times (every 2 minutes) x 4 channels, each recorder's times
// in downloads of 30000.
constexpr int kTimesPerDownload = 30000;

// Makes count samples starting at time index first. The index counts from the recorder's first
// sample, not from the start of the download, so consecutive downloads join without a gap or an
// overlap: first = 30000 starts at 2025-02-11 16:00:00. The recorder number shows only in the
// title; times and values are the same for each recorder.
ArchiveSeries downloadOf(int recorder, int first, int count) {
    DataFileContent content;
    content.DataTitle = QStringLiteral("Room %1").arg(recorder);
    content.RecorderName = QStringLiteral("TH-42");
    content.ChannelCount = kUsedChannels;
    for (int c = 0; c < kUsedChannels; ++c)
        content.ChannelInfo[static_cast<size_t>(c)] = {
            QString::number(c + 1), QStringLiteral("T"), QStringLiteral("C"), {}};
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = first; i < first + count; ++i) {
        content.SampleTime.push_back(start.addSecs(120LL * i).toString("yyyy-MM-dd HH:mm:ss"));
        std::array<float, kChannelSlots> values{};
        for (int c = 0; c < kUsedChannels; ++c)
            values[static_cast<size_t>(c)] = 20.0F + static_cast<float>((i + c) % 100) / 10.0F;
        content.SampleValue.push_back(values);
    }
    content.SampleCount = count;
    return seriesFromDataset(viewOf(content), QStringLiteral("download"), QStringLiteral("COM1"));
}

// Imports recorder by recorder, oldest download first, and stops at the first failure; what was
// imported before it stays in the archive.
bool fillThroughImports(Archive& archive, int recorders, int timesPerRecorder, QString& error) {
    for (int r = 1; r <= recorders; ++r) {
        for (int first = 0; first < timesPerRecorder; first += kTimesPerDownload) {
            // The last download of a recorder takes what is left. 250000 times make 8 downloads of
            // 30000 and one of 10000, so 9 series per recorder; 275000 make 9 and one of 5000, so
            // 10.
            if (!archive.importSeries(
                    downloadOf(r, first, std::min(kTimesPerDownload, timesPerRecorder - first)))) {
                error = archive.errorText();
                return false;
            }
        }
    }
    return true;
}

// Expects an archive that is open and filled. A report that is not ok ends the benchmark with its
// first problem, so a time is given only for archives that verify.
void runVerify(benchmark::State& state, Archive& archive) {
    qint64 samples = 0;
    for (auto _ : state) {
        const VerifyReport report = archive.verify();
        if (!report.ok) {
            state.SkipWithError(report.firstProblem.toUtf8().constData());
            return;
        }
        samples = report.samplesChecked;
    }
    state.counters["samples"] = static_cast<double>(samples);
}

// 10 recorders x 250000 times x 4 channels on SQLite: 10 million samples, 90 series; made once
// (a few minutes) and kept in the temporary folder.
void BM_VerifyTenMillionSamplesSqlite(benchmark::State& state) {
    ArchiveTarget target;
    target.path = QDir::temp().filePath(QStringLiteral("korvalo-bench-verify-10M-v4.sqlite"));
    // The archive is built under another name and renamed when complete, so a run broken off
    // halfway never leaves a partial file under the final name. Such a leftover is deleted before
    // the next build.
    const QString building = target.path + QStringLiteral(".part");
    if (!QFile::exists(target.path)) {
        QFile::remove(building);
        ArchiveTarget partial;
        partial.path = building;
        QString error;
        {
            // The block closes the archive before the file is renamed below.
            Archive archive(partial);
            if (!archive.open() || !fillThroughImports(archive, 10, 250000, error)) {
                state.SkipWithError((error + archive.errorText()).toUtf8().constData());
                return;
            }
        }
        // SQLite names these side files after the database file, so they would not follow the
        // rename. They may go only after the archive is closed: while it is open, the log can hold
        // committed data that is not yet in the main file.
        QFile::remove(building + QStringLiteral("-wal"));
        QFile::remove(building + QStringLiteral("-shm"));
        QFile::rename(building, target.path);
    }
    // Opened anew under the final name, whether the file was just built or found from an earlier
    // run.
    Archive archive(target);
    if (!archive.open()) {
        state.SkipWithError(archive.errorText().toUtf8().constData());
        return;
    }
    runVerify(state, archive);
}
BENCHMARK(BM_VerifyTenMillionSamplesSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// 2 recorders x 275000 times x 4 channels on PostgreSQL: 2.2 million samples, 20 series.
void BM_VerifyTwoMillionSamplesPostgresql(benchmark::State& state) {
    const std::optional<QString> socket = postgresSocket();
    if (!socket) {
        state.SkipWithError("PostgreSQL's server programs are not installed");
        return;
    }
    ArchiveTarget target;
    target.driver = ArchiveDriver::Postgresql;
    target.host = *socket;
    target.user = QStringLiteral("postgres");
    target.database = QStringLiteral("b_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    Archive archive(target);
    QString error;
    // The steps run left to right and stop at the first failure: create the database, open or
    // migrate it, then fill it. All of this comes before the loop and is not timed.
    if (!createDatabase(*socket, target.database) || (!archive.open() && !archive.migrate()) ||
        !fillThroughImports(archive, 2, 275000, error)) {
        state.SkipWithError((error + archive.errorText()).toUtf8().constData());
        return;
    }
    runVerify(state, archive);
}
BENCHMARK(BM_VerifyTwoMillionSamplesPostgresql)->Unit(benchmark::kMillisecond)->Iterations(3);

// The check of the whole file that the first writing open of a process runs (and verify).
void BM_QuickCheckTenMillionSamples(benchmark::State& state) {
    QString error;
    const std::optional<ArchiveTarget> target = tenMillionSamples(error);
    if (!target) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    Archive archive(*target);
    // Reading is enough here, because the loop calls the check itself and writes nothing.
    if (!archive.open(ArchiveAccess::ReadOnly)) {
        state.SkipWithError(archive.errorText().toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        // An empty list means no damage was found; otherwise the first entry becomes the error
        // text.
        const QStringList problems = archiveDamage(archive.database(), ArchiveDriver::Sqlite);
        if (!problems.isEmpty()) {
            state.SkipWithError(problems.first().toUtf8().constData());
            return;
        }
    }
    state.counters["MiB"] = static_cast<double>(QFileInfo(target->path).size()) / (1 << 20);
}
BENCHMARK(BM_QuickCheckTenMillionSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace korvalo
