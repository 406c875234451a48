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
    QString source;       // "download", "file" or "online"
    QString sourceName;   // the file's name, the port, ...
    QString device;       // download: the device path the port stood for; else empty
    QString recording;    // online: one key for every poll of one recording; else empty
    std::vector<ArchiveChannel> channels;
    std::vector<ArchiveSample> samples; // time order, then channel order
};

// The series of a dataset, every channel of every sample. A channel whose Number is not 1 .. 4
// takes its slot's position instead.
ArchiveSeries seriesFromDataset(const DatasetView& dataset, const QString& source,
                                const QString& sourceName);

// The records as an import received them: one line "time<TAB>channel<TAB>value" per sample,
// the value in the data file's text form, UTF-8, LF line ends.
QByteArray encodeRecords(const std::vector<ArchiveSample>& samples);
// False when a line does not have the three fields or its channel or value does not read.
bool decodeRecords(const QByteArray& text, std::vector<ArchiveSample>& samples);

// The stored form of the records (zlib) and their digest (SHA-256 of the text, lower-case hex).
QByteArray compressRecords(const QByteArray& text);
QByteArray uncompressRecords(const QByteArray& stored);
QString recordsDigest(const QByteArray& text);

// A series' channels as stored: a JSON array of {"number", "name", "unit"}.
QString channelsText(const std::vector<ArchiveChannel>& channels);
std::vector<ArchiveChannel> channelsFromText(const QString& text);

} // namespace korvalo
