#pragma once

// The records of a series as the archive keeps them: one line "time<TAB>channel<TAB>value" per
// sample, UTF-8, LF line ends, the value in the data file's text form.
//
// Form 1 (archives of schema 3 and older) holds the lines in the order received and the time
// as it is. Form 2 holds them ordered by time (its UTF-8 bytes) then channel, with the time's
// backslash, TAB, CR, LF and other control characters escaped (\\ \t \r \n \xHH), so that any
// time reads back exactly.

#include "core/archive/ArchiveSeries.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <vector>

namespace korvalo {

inline constexpr int kRecordsFormPlain = 1;
inline constexpr int kRecordsFormEscaped = 2;

// One form-2 line.
void appendRecord(QByteArray& out, QByteArrayView timeUtf8, int channel, float value);

// The escaping of form 2, and back. False for a backslash that starts no known escape.
void appendEscapedRecordText(QByteArray& out, QByteArrayView utf8);
bool unescapeRecordText(QByteArrayView escaped, QByteArray& out);

// Form 2 of a dataset's records (every channel of every sample), and of samples in any order.
// Samples of the same time and channel keep their order.
QByteArray datasetRecords(const DatasetView& dataset);
QByteArray sortedRecords(const std::vector<ArchiveSample>& samples);

// Order of form 2: time bytes, then channel.
inline int compareRecordKeys(QByteArrayView timeA, int channelA, QByteArrayView timeB,
                             int channelB) {
    const int order = timeA.compare(timeB);
    if (order != 0)
        return order;
    return channelA < channelB ? -1 : (channelA > channelB ? 1 : 0);
}

// Whether a later value of a sample is the stored one (a NaN repeats a NaN).
inline bool sameSampleValue(float a, float b) {
    return a == b || (a != a && b != b);
}

// Where a reader takes the records from: their text, or their stored form (compressRecords),
// inflated a block at a time so that the whole text is never in memory.
enum class RecordsSource { Text, Stored };

// Reads the records line by line without building them all.
class RecordsReader {
public:
    RecordsReader(QByteArray data, int form, RecordsSource source = RecordsSource::Text);
    ~RecordsReader();
    RecordsReader(const RecordsReader&) = delete;
    RecordsReader& operator=(const RecordsReader&) = delete;

    // The next record; false at the end, or at a line that does not read (failed() then).
    bool next();
    bool failed() const { return m_failed; }
    // The time's UTF-8 bytes as imported (form 2 unescaped); valid until the next call.
    QByteArrayView time() const { return m_time; }
    int channel() const { return m_channel; }
    float value() const { return m_value; }
    // Records read so far.
    qint64 count() const { return m_count; }
    // Stored source: the SHA-256 (lower-case hex) of the whole text, read to its end for it;
    // empty when the stored form does not inflate.
    QString textDigest();

private:
    bool fill();

    struct Inflater;
    QByteArray m_text; // the whole text, or the inflated part not read yet
    std::unique_ptr<Inflater> m_inflater;
    int m_form;
    qsizetype m_position = 0;
    QByteArray m_unescaped;
    QByteArrayView m_time;
    int m_channel = 0;
    float m_value = 0.0F;
    qint64 m_count = 0;
    bool m_failed = false;
};

} // namespace korvalo
