// verify: the samples and conflicts tables against what the series' records give, replayed in
// import order (the first value of a recorder, channel and time is stored, each later one that
// disagrees is a conflict). Both sides stream in key order, one recorder at a time, so the
// whole table is compared without being loaded.
#include "core/archive/Archive.h"

#include "core/archive/ArchiveRecords.h"
#include "core/archive/ArchiveRows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

namespace korvalo {

namespace {

// Each kind of fault is told sample by sample this often per recorder, then counted: a table
// emptied by hand is a few lines, not millions.
constexpr int kDetailsPerKind = 10;

// The values index kFaultCounts and the per-recorder counters. kFaultKinds is their number, so a
// new kind goes before it.
enum Fault : size_t {
    kMissingSample,
    kExtraSample,
    kValueDiffers,
    kSeriesDiffers,
    kMissingConflict,
    kExtraConflict,
    kFaultKinds,
};

// In the order of Fault. These texts follow "N more" in the summary line; one too few would leave
// a null pointer at the end of the array.
const std::array<const char*, kFaultKinds> kFaultCounts = {
    "samples missing from the samples table",
    "samples in the samples table that no series brought",
    "samples whose value differs from the records",
    "samples stored under another series than the one that brought them",
    "conflicts missing from the conflicts table",
    "conflicts that no series' records give",
};

QString valueText(float value) {
    return QString::number(static_cast<double>(value));
}

// Copies the bytes because the view's source may change or go away while the copy is still needed.
// The source must not lie inside target, since resize may move its buffer. The test for empty
// keeps a null pointer from reaching memcpy.
void copyInto(QByteArray& target, QByteArrayView source) {
    target.resize(source.size());
    if (!source.isEmpty())
        std::memcpy(target.data(), source.data(), static_cast<size_t>(source.size()));
}

// One series' records, read in key order.
struct SeriesCursor {
    // Borrowed from the rows given to verifySamples().
    const StoredSeriesRow* row = nullptr;
    std::unique_ptr<RecordsReader> reader;
    // The reader stands on a record that can be merged. False at the end of the records, when
    // reading stops on a failure, and at the first record out of order.
    bool valid = false;
    bool outOfOrder = false;
    // The SHA-256 comes from the reader once the merge has read the records through. False for the
    // first form, whose digest is checked before the merge.
    bool hashedAsRead = false;
    QByteArray firstTime;
    // Time of the last record accepted; once the records are read to their end it is the series'
    // last time.
    QByteArray previousTime;
    int previousChannel = 0;

    // Moves to the next record and checks that the keys do not go backwards, which the merge
    // depends on. Equal keys are allowed: a series may bring the same time and channel twice. A
    // record out of order ends the cursor for good, and previousTime stays at the last good one.
    void advance() {
        valid = reader->next();
        if (!valid)
            return;
        const QByteArrayView time = reader->time();
        // count() includes the record just read, so 1 means the first one, which has no
        // predecessor to compare with.
        if (reader->count() == 1) {
            copyInto(firstTime, time);
            copyInto(previousTime, time);
        } else {
            const int order =
                compareRecordKeys(time, reader->channel(), previousTime, previousChannel);
            if (order < 0) {
                outOfOrder = true;
                valid = false;
                return;
            }
            // Records of several channels often share a time, and then the copy is saved.
            if (time != QByteArrayView(previousTime))
                copyInto(previousTime, time);
        }
        previousChannel = reader->channel();
    }
    // By key, then by series id, which stands for import order. If series 4 and 9 both have a key,
    // 4 comes first and its value is the one expected in the samples table.
    int compare(const SeriesCursor& other) const {
        const int order = compareRecordKeys(reader->time(), reader->channel(), other.reader->time(),
                                            other.reader->channel());
        if (order != 0)
            return order;
        return row->id < other.row->id ? -1 : (row->id > other.row->id ? 1 : 0);
    }
};

struct StoredConflict {
    QByteArray time;
    int channel = 0;
    qint64 seriesId = 0;
    float value = 0.0F;
    float storedValue = 0.0F;
    // Set once an expected conflict has claimed this row, so that one row cannot answer for two.
    bool matched = false;
};

struct ExpectedConflict {
    qint64 seriesId;
    float value;
};

// Records of form 1 are in the order received: sorted into form 2's order to be merged.
QByteArray sortedPlainRecords(const QByteArray& text, bool& ok) {
    struct Line {
        QByteArray time;
        int channel;
        float value;
    };
    std::vector<Line> lines;
    RecordsReader reader(text, kRecordsFormPlain);
    while (reader.next())
        lines.push_back({reader.time().toByteArray(), reader.channel(), reader.value()});
    ok = !reader.failed();
    // The sort must be stable: of two lines with the same key the one received first has to stay
    // first, since its value is the stored one and the other may be a conflict.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return compareRecordKeys(a.time, a.channel, b.time, b.channel) < 0;
    });
    QByteArray sorted;
    for (const Line& line : lines)
        appendRecord(sorted, line.time, line.channel, line.value);
    return sorted;
}

} // namespace

// Works through one recorder at a time. It opens a cursor on each series' records, merges them by
// key, and walks the samples and the conflicts table alongside, one key per round. What the
// series' records say about themselves is checked after the merge, when they have been read
// through. A query that fails for one recorder is told and the next recorder is taken.
void Archive::verifySamples(VerifyReport& report, const std::vector<StoredSeriesRow>& rows) {
    const bool sqlite = m_target.driver == ArchiveDriver::Sqlite;
    // SQLite hands a time's stored UTF-8 bytes as they are; both databases order them so.
    const QString timeColumn =
        sqlite ? QStringLiteral("CAST(time AS BLOB)") : QStringLiteral("time");
    // Gives the time as UTF-8 bytes for either driver, the form in which the records' times are
    // compared.
    const auto timeBytes = [sqlite](const QVariant& value) {
        return sqlite ? value.toByteArray() : value.toString().toUtf8();
    };

    // Every recorder that has a row, a series, a sample or a conflict.
    std::map<qint64, std::vector<const StoredSeriesRow*>> byRecorder;
    std::map<qint64, QString> names;
    for (const StoredSeriesRow& row : rows)
        byRecorder[row.recorderId].push_back(&row);
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT id, type_name, title FROM recorders"))) {
            while (query.next()) {
                const qint64 id = query.value(0).toLongLong();
                byRecorder[id];
                // Used in messages only; a recorder without a name here is told by its number.
                names[id] = QStringLiteral("recorder %1 (%2 \"%3\")")
                                .arg(id)
                                .arg(query.value(1).toString(), query.value(2).toString());
            }
        }
    }
    {
        // From one recorder to the next through the samples' key: a few look-ups, no scan.
        QSqlQuery next(database());
        // With samples of recorders 3 and 7 the query gives 3, then 7, then null. MIN without a
        // match still returns one row, so the end is seen by the null and not by a missing row.
        next.prepare(QStringLiteral("SELECT MIN(recorder_id) FROM samples WHERE recorder_id > ?"));
        qint64 after = std::numeric_limits<qint64>::min();
        for (;;) {
            next.addBindValue(after);
            if (!next.exec()) {
                problem(report,
                        QStringLiteral("the samples cannot be read: ") + next.lastError().text(),
                        VerifyProblemKind::Damaged);
                return;
            }
            if (!next.next() || next.value(0).isNull())
                break;
            after = next.value(0).toLongLong();
            next.finish();
            byRecorder[after];
        }
    }
    std::map<qint64, std::vector<StoredConflict>> conflicts;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        // The merge below walks these rows forward only, so they must come in the order of the
        // keys: time, then channel.
        if (!query.exec(QStringLiteral("SELECT recorder_id, series_id, channel, %1, value, "
                                       "stored_value, time FROM sample_conflicts ORDER BY "
                                       "recorder_id, time, channel, series_id, id")
                            .arg(timeColumn))) {
            problem(report,
                    QStringLiteral("the conflicts cannot be read: ") + query.lastError().text(),
                    VerifyProblemKind::Damaged);
            return;
        }
        while (query.next()) {
            StoredConflict conflict;
            conflict.seriesId = query.value(1).toLongLong();
            conflict.channel = query.value(2).toInt();
            conflict.time = timeBytes(query.value(3));
            // The database hands out doubles; the records hold floats, so the values are brought
            // back to float before they are compared.
            conflict.value = static_cast<float>(query.value(4).toDouble());
            conflict.storedValue = static_cast<float>(query.value(5).toDouble());
            // Every stored conflict goes into the report's list, whether or not the merge later
            // finds it justified.
            report.conflicts.push_back({conflict.seriesId, conflict.channel,
                                        query.value(6).toString(), conflict.value,
                                        conflict.storedValue});
            const qint64 recorder = query.value(0).toLongLong();
            byRecorder[recorder];
            // Last use of conflict, after the report has taken its values.
            conflicts[recorder].push_back(std::move(conflict));
        }
    }

    QSqlQuery records(database());
    records.setForwardOnly(true);
    // Prepared once here, like the samples query, and run again with each recorder's id; finish()
    // frees each for the next round.
    records.prepare(QStringLiteral("SELECT id, records FROM series WHERE recorder_id = ?"));
    QSqlQuery samples(database());
    samples.setForwardOnly(true);
    samples.prepare(QStringLiteral("SELECT %1, channel, value, series_id FROM samples WHERE "
                                   "recorder_id = ? ORDER BY time, channel")
                        .arg(timeColumn));

    for (const auto& [recorderId, series] : byRecorder) {
        const auto named = names.find(recorderId);
        const QString recorderName =
            named != names.end() ? named->second : QStringLiteral("recorder %1").arg(recorderId);
        std::array<qint64, kFaultKinds> faults{};
        const auto fault = [&](Fault kind, const QString& text) {
            // Each kind is counted to the end but only the first 10 are told one by one. With 25
            // samples missing there are 10 lines and then one with "15 more".
            if (++faults[kind] <= kDetailsPerKind)
                problem(report, text);
        };

        // The records of each series, and their own checks.
        std::map<qint64, QByteArray> stored;
        records.addBindValue(recorderId);
        if (!records.exec()) {
            problem(report,
                    recorderName + QStringLiteral(": its series' records cannot be read: ") +
                        records.lastError().text(),
                    VerifyProblemKind::Damaged);
            continue;
        }
        while (records.next())
            stored[records.value(0).toLongLong()] = records.value(1).toByteArray();
        records.finish();
        std::vector<std::unique_ptr<SeriesCursor>> cursors;
        for (const StoredSeriesRow* row : series) {
            const QString name = QStringLiteral("series %1").arg(row->id);
            QByteArray blob = stored[row->id];
            auto cursor = std::make_unique<SeriesCursor>();
            cursor->row = row;
            if (row->recordsForm < kRecordsFormEscaped) {
                // The first form is read whole: its lines are in the order received.
                const QByteArray text = uncompressRecords(blob);
                // An empty text from a blob that is not empty means it could not be uncompressed.
                // The series then gets no cursor, so the samples it brought are told as extra
                // unless another series has them.
                if (text.isEmpty() && !blob.isEmpty()) {
                    problem(report, name + QStringLiteral(": its records cannot be read"));
                    continue;
                }
                // Taken on the text as it was stored, before the sorting changes its bytes. For
                // the same reason hashedAsRead stays false: a digest of the sorted text would not
                // match.
                if (recordsDigest(text) != row->sha256)
                    problem(report,
                            name + QStringLiteral(": its records do not match their SHA-256"));
                bool ok = true;
                // sortedPlainRecords() writes its result in the escaped form, hence the reader's
                // form here although the row has the first one.
                cursor->reader = std::make_unique<RecordsReader>(sortedPlainRecords(text, ok),
                                                                 kRecordsFormEscaped);
                if (!ok)
                    problem(report, name + QStringLiteral(": its records do not read"));
            } else {
                // Read a block at a time; their SHA-256 is taken as they are read.
                cursor->hashedAsRead = true;
                cursor->reader = std::make_unique<RecordsReader>(
                    std::move(blob), kRecordsFormEscaped, RecordsSource::Stored);
            }
            stored.erase(row->id);
            // Puts the cursor on its first record; a series without records is not valid and stays
            // out of the heap, but is still checked at the end.
            cursor->advance();
            cursors.push_back(std::move(cursor));
        }

        // The merged records: a heap of the cursors, least key (then earliest series) on top.
        std::vector<SeriesCursor*> heap;
        // The standard heap functions keep the greatest element on top, so the comparison is
        // turned round to bring the least one there.
        const auto later = [](const SeriesCursor* a, const SeriesCursor* b) {
            return a->compare(*b) > 0;
        };
        for (const auto& cursor : cursors) {
            if (cursor->valid)
                heap.push_back(cursor.get());
        }
        std::make_heap(heap.begin(), heap.end(), later);

        samples.addBindValue(recorderId);
        if (!samples.exec()) {
            problem(report,
                    recorderName + QStringLiteral(": its samples cannot be read: ") +
                        samples.lastError().text(),
                    VerifyProblemKind::Damaged);
            continue;
        }
        QByteArray sampleTime;
        int sampleChannel = 0;
        float sampleValue = 0.0F;
        qint64 sampleSeries = 0;
        bool haveSample = false;
        // Loads the next row of the samples table into the variables above. haveSample is false at
        // the end and also after a read error, which is told apart after the merge.
        const auto nextSample = [&]() {
            haveSample = samples.next();
            if (!haveSample)
                return;
            ++report.samplesChecked;
            sampleTime = timeBytes(samples.value(0));
            sampleChannel = samples.value(1).toInt();
            sampleValue = static_cast<float>(samples.value(2).toDouble());
            sampleSeries = samples.value(3).toLongLong();
        };
        nextSample();
        std::vector<StoredConflict>& kept = conflicts[recorderId];
        size_t keptAt = 0;

        QByteArray keyTime;
        std::vector<ExpectedConflict> expectedConflicts;
        // Each round takes the least key that any of the three streams stands on and consumes
        // everything at that key. Example: series 4 brings 1.5, series 9 brings 2.0 and series 12
        // brings 1.5 at one key. The samples table must then hold 1.5 as series 4's, and the
        // conflicts table one row for series 9 with 2.0 and stored 1.5; series 12 agrees and
        // leaves no trace.
        for (;;) {
            // The least key of the three streams.
            const SeriesCursor* top = heap.empty() ? nullptr : heap.front();
            bool any = false;
            QByteArrayView time;
            int channel = 0;
            // A stream that has ended is not considered, so any stays false only when all three
            // are done.
            const auto consider = [&](QByteArrayView t, int c) {
                if (!any || compareRecordKeys(t, c, time, channel) < 0) {
                    time = t;
                    channel = c;
                    any = true;
                }
            };
            if (top)
                consider(top->reader->time(), top->reader->channel());
            if (haveSample)
                consider(sampleTime, sampleChannel);
            if (keptAt < kept.size())
                consider(kept[keptAt].time, kept[keptAt].channel);
            if (!any)
                break;
            // time is only a view, and it may look into sampleTime, which nextSample() replaces
            // while this key is still in use. atKey and the messages therefore work on the copy.
            copyInto(keyTime, time);
            const auto atKey = [&](QByteArrayView t, int c) {
                return compareRecordKeys(t, c, keyTime, channel) == 0;
            };
            const QString where = QStringLiteral("%1, channel %2 at %3")
                                      .arg(recorderName)
                                      .arg(channel)
                                      .arg(QString::fromUtf8(keyTime));

            // What the records give at this key.
            bool expected = false;
            float firstValue = 0.0F;
            qint64 firstSeries = 0;
            expectedConflicts.clear();
            // Takes every record at this key. A cursor that moves on to a second record with the
            // same key goes back into the heap and comes up again before any later series, since
            // ties go by series id.
            while (!heap.empty() &&
                   atKey(heap.front()->reader->time(), heap.front()->reader->channel())) {
                // pop_heap only moves the top to the back. The cursor is advanced there, outside
                // the heap's order, and then either pushed in again at its new key or removed.
                std::pop_heap(heap.begin(), heap.end(), later);
                SeriesCursor* cursor = heap.back();
                const float value = cursor->reader->value();
                if (!expected) {
                    expected = true;
                    firstValue = value;
                    firstSeries = cursor->row->id;
                } else if (!sameSampleValue(firstValue, value)) {
                    expectedConflicts.push_back({cursor->row->id, value});
                }
                cursor->advance();
                if (cursor->valid)
                    std::push_heap(heap.begin(), heap.end(), later);
                else
                    heap.pop_back();
            }

            // The sample the table holds at this key.
            if (haveSample && atKey(sampleTime, sampleChannel)) {
                if (!expected) {
                    fault(kExtraSample, QStringLiteral("%1 is in the samples (%2, as series %3) "
                                                       "but in no series' records")
                                            .arg(where, valueText(sampleValue))
                                            .arg(sampleSeries));
                } else if (!sameSampleValue(sampleValue, firstValue)) {
                    fault(kValueDiffers,
                          QStringLiteral("%1 is %2 in the samples but %3 in "
                                         "series %4's records")
                              .arg(where, valueText(sampleValue), valueText(firstValue))
                              .arg(firstSeries));
                } else if (sampleSeries != firstSeries) {
                    fault(kSeriesDiffers, QStringLiteral("%1 is stored as series %2's but came "
                                                         "with series %3")
                                              .arg(where)
                                              .arg(sampleSeries)
                                              .arg(firstSeries));
                }
                nextSample();
            } else if (expected) {
                fault(kMissingSample, QStringLiteral("%1 is missing from the samples (series %2 "
                                                     "brought %3)")
                                          .arg(where)
                                          .arg(firstSeries)
                                          .arg(valueText(firstValue)));
            }

            // The conflicts the table holds at this key, against those the records give.
            const size_t keptFrom = keptAt;
            while (keptAt < kept.size() && atKey(kept[keptAt].time, kept[keptAt].channel))
                ++keptAt;
            // Pairs each expected conflict with one stored row. Series, refused value and stored
            // value must all agree, and a series that disagrees twice at one key needs two rows.
            for (const ExpectedConflict& want : expectedConflicts) {
                bool found = false;
                for (size_t i = keptFrom; i < keptAt && !found; ++i) {
                    StoredConflict& have = kept[i];
                    if (!have.matched && have.seriesId == want.seriesId &&
                        sameSampleValue(have.value, want.value) &&
                        sameSampleValue(have.storedValue, firstValue)) {
                        have.matched = true;
                        found = true;
                    }
                }
                if (!found)
                    fault(kMissingConflict, QStringLiteral("%1: series %2's value %3 (stored %4) "
                                                           "is missing from the conflicts")
                                                .arg(where)
                                                .arg(want.seriesId)
                                                .arg(valueText(want.value), valueText(firstValue)));
            }
            // What no expected conflict has claimed comes from no records. This also covers keys
            // that only the conflicts table has, where nothing was expected.
            for (size_t i = keptFrom; i < keptAt; ++i) {
                const StoredConflict& have = kept[i];
                if (!have.matched)
                    fault(kExtraConflict,
                          QStringLiteral("%1: the conflict of series %2 (%3, "
                                         "stored %4) comes from no series' "
                                         "records")
                              .arg(where)
                              .arg(have.seriesId)
                              .arg(valueText(have.value), valueText(have.storedValue)));
            }
        }
        // next() returns false on a read error just as at the end, so without this test a broken
        // read would look like a table that stops early.
        if (samples.lastError().isValid())
            problem(report,
                    recorderName + QStringLiteral(": its samples cannot be read: ") +
                        samples.lastError().text(),
                    VerifyProblemKind::Damaged);
        samples.finish();

        for (size_t kind = 0; kind < kFaultKinds; ++kind) {
            // The first 10 were told in full; this line gives the rest of the count.
            if (faults[kind] > kDetailsPerKind)
                problem(report, QStringLiteral("%1: %2 more %3")
                                    .arg(recorderName)
                                    .arg(faults[kind] - kDetailsPerKind)
                                    .arg(QString::fromLatin1(kFaultCounts[kind])));
        }

        // What each series' records said about themselves.
        for (const auto& cursor : cursors) {
            const StoredSeriesRow& row = *cursor->row;
            const QString name = QStringLiteral("series %1").arg(row.id);
            // Records of the first form had their SHA-256 compared before the merge.
            if (cursor->hashedAsRead) {
                const QString digest = cursor->reader->textDigest();
                if (digest.isEmpty())
                    problem(report, name + QStringLiteral(": its records cannot be read"));
                else if (digest != row.sha256)
                    problem(report,
                            name + QStringLiteral(": its records do not match their SHA-256"));
            }
            if (cursor->reader->failed())
                problem(report, name + QStringLiteral(": its records do not read"));
            else if (cursor->outOfOrder)
                problem(report, name + QStringLiteral(": its records are not in time order"));
            if (cursor->reader->count() != row.sampleCount)
                problem(report, QStringLiteral("%1: its records hold %2 samples, its row says %3")
                                    .arg(name)
                                    .arg(cursor->reader->count())
                                    .arg(row.sampleCount));
            // Without records there are no times to compare, and after a failure or a break in the
            // order previousTime is not the last time of the series.
            if (cursor->reader->count() == 0 || cursor->reader->failed() || cursor->outOfOrder)
                continue;
            // For the first form these are the least and greatest times, since its records were
            // sorted, and not the first and last received.
            const QString first = QString::fromUtf8(cursor->firstTime);
            const QString last = QString::fromUtf8(cursor->previousTime);
            if (row.firstTime != first)
                problem(report, QStringLiteral("%1's first time differs from its records: \"%2\" "
                                               "instead of \"%3\"")
                                    .arg(name, row.firstTime, first));
            if (row.lastTime != last)
                problem(report, QStringLiteral("%1's last time differs from its records: \"%2\" "
                                               "instead of \"%3\"")
                                    .arg(name, row.lastTime, last));
        }
    }
}

} // namespace korvalo
