#pragma once

// The SHA-256 that names a dataset: over its records in the archive's series form (form 2 of
// ArchiveRecords.h: ordered by time then channel Number, times escaped, raw values), so a
// dataset hashes to the records_sha256 its import keeps. Several series, or a recorder's time
// range read from the archive, hash the same way over their merged records.

#include "core/files/DataFile.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace korvalo {

// Lower-case hex SHA-256 of every channel of every sample of the dataset.
QString datasetSha256(const DatasetView& dataset);

// The same over records handed one by one, already in form 2's order (time, then channel),
// for merged records that are never one dataset in memory.
class RecordsSha256 {
public:
    RecordsSha256();
    ~RecordsSha256();
    RecordsSha256(const RecordsSha256&) = delete;
    RecordsSha256& operator=(const RecordsSha256&) = delete;

    void add(const QString& time, int channel, float value);
    void addUtf8(QByteArrayView time, int channel, float value);
    // The digest of everything added; nothing may be added after it.
    QString hex();

private:
    void flush();

    struct Context;
    std::unique_ptr<Context> m_context;
    QByteArray m_pending;
};

} // namespace korvalo
