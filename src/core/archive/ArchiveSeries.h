#pragma once

// What one import brings to the archive: a download, an opened or saved file, or the samples of
// an online recording, with the recorder that took them.

#include "core/files/DataFile.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace korvalo {

struct ArchiveChannel {
    int number = 0; // the recorder's channel, 1 .. 4
    QString name;
    QString unit;
};

struct ArchiveSample {
    int channel = 0; // ArchiveChannel::number
    QString time;    // the dataset's time text
    float value = 0.0F;
};

struct ArchiveSeries {
    QString recorderType; // the type name (RecorderName)
    QString title;        // the recorder's title (DataTitle)
    QString description;  // the recorder's description, when the link read it
    QString source;       // "download", "file opened", "file saved", "online" ("file": older)
    QString sourceName;   // the file's name, the port, ...
    QString device;       // download: the device path the port stood for; else empty
    QString recording;    // online: one key for every poll of one recording; else empty
    std::vector<ArchiveChannel> channels;
    std::vector<ArchiveSample> samples; // in the dataset's order
    // Instead of samples, when not empty: the records in form 2 (ArchiveRecords.h) in their
    // stored form (compressRecords), and the SHA-256 of their text.
    QByteArray storedRecords;
    QString recordsSha256;
    // The audit entry's kind when the archive holds these records already ("opened", "saved");
    // empty: "downloaded again" for a download, else "imported again".
    QString repeatKind;

    bool isEmpty() const { return samples.empty() && storedRecords.isEmpty(); }
};

// Kinds of the audit entries of imports.
namespace audit {
inline const QString kOpened = QStringLiteral("opened");
inline const QString kSaved = QStringLiteral("saved");
inline const QString kImportedAgain = QStringLiteral("imported again");
inline const QString kDownloadedAgain = QStringLiteral("downloaded again");
inline const QString kMigrated = QStringLiteral("migrated");
} // namespace audit

// The channels of a dataset, slot by slot. A channel whose Number is not 1 .. 4 takes its
// slot's position instead.
std::vector<ArchiveChannel> seriesChannels(const DatasetView& dataset);

// The series of a dataset, every channel of every sample, as its stored records (form 2): a
// byte or two a sample instead of an object with a time of its own.
ArchiveSeries seriesFromDataset(const DatasetView& dataset, const QString& source,
                                const QString& sourceName);

// The records in the first form (ArchiveRecords.h), as archives of schema 3 and older hold
// them: in the samples' order, times as they are.
QByteArray encodeRecords(const std::vector<ArchiveSample>& samples);

// The stored form of the records (zlib) and their digest (SHA-256 of the text, lower-case hex).
QByteArray compressRecords(const QByteArray& text);
QByteArray uncompressRecords(const QByteArray& stored);
QString recordsDigest(const QByteArray& text);

// A series' channels as stored: a JSON array of {"number", "name", "unit"}.
QString channelsText(const std::vector<ArchiveChannel>& channels);
std::vector<ArchiveChannel> channelsFromText(const QString& text);

} // namespace korvalo
