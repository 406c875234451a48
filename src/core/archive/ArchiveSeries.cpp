/*
 * Builds the series of a dataset and converts records and channels to and from the form the
 * archive stores. seriesFromDataset() collects the channels, has the records written as form 2
 * text, then compresses and digests that same text. The digest covers the text before compression,
 * so the compression level can change without changing it. encodeRecords() is the separate path
 * that writes form 1 from single samples. The functions share no state.
 */
#include "core/archive/ArchiveSeries.h"

#include "core/archive/ArchiveRecords.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace korvalo {

std::vector<ArchiveChannel> seriesChannels(const DatasetView& dataset) {
    std::vector<ArchiveChannel> channels;
    // The count serves as the bound for indexing ChannelInfo, so it is held to 0 .. kUsedChannels;
    // a negative count gives no channels.
    const int channelCount = std::clamp<int>(dataset.ChannelCount, 0, kUsedChannels);
    for (int slot = 0; slot < channelCount; ++slot) {
        const ChannelRecord& info = dataset.ChannelInfo[static_cast<size_t>(slot)];
        bool ok = false;
        int number = info.Number.trimmed().toInt(&ok);
        // A Number of "9" in slot 2 is out of range and becomes 3; " 2 " is trimmed and stays 2.
        if (!ok || number < 1 || number > kUsedChannels)
            number = slot + 1;
        channels.push_back({number, info.Name, info.Unit});
    }
    return channels;
}

ArchiveSeries seriesFromDataset(const DatasetView& dataset, const QString& source,
                                const QString& sourceName) {
    ArchiveSeries series;
    series.recorderType = dataset.RecorderName;
    series.title = dataset.DataTitle;
    series.source = source;
    series.sourceName = sourceName;
    series.channels = seriesChannels(dataset);
    const QByteArray text = datasetRecords(dataset);
    series.storedRecords = compressRecords(text);
    series.recordsSha256 = recordsDigest(text);
    return series;
}

QByteArray encodeRecords(const std::vector<ArchiveSample>& samples) {
    QByteArray text;
    // An estimate of 32 bytes a line to avoid repeated regrowing: 1000 samples reserve 32000
    // bytes. Longer lines still fit, as the text grows when needed.
    text.reserve(static_cast<qsizetype>(samples.size()) * 32);
    // The channels of one time follow each other: their time is encoded once.
    QString time;
    QByteArray timeUtf8;
    for (const ArchiveSample& sample : samples) {
        if (sample.time != time || timeUtf8.isEmpty()) {
            time = sample.time;
            timeUtf8 = time.toUtf8();
        }
        text += timeUtf8;
        text += '\t';
        text += QByteArray::number(sample.channel);
        text += '\t';
        text += encodeMeasurement(sample.value);
        text += '\n';
    }
    return text;
}

QByteArray compressRecords(const QByteArray& text) {
    // The fastest level: a full download's records compress in a quarter of the time of the
    // default level, and take a tenth more room.
    return qCompress(text, 1);
}

// Data that does not inflate gives an empty array, with no other sign of the failure.
QByteArray uncompressRecords(const QByteArray& stored) {
    return qUncompress(stored);
}

QString recordsDigest(const QByteArray& text) {
    // OpenSSL's SHA-256 uses the processor's SHA instructions: a full download's records take
    // a few milliseconds instead of the tens that Qt's portable code needs.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // EVP_Digest() returns 1 on success. Otherwise Qt computes the same SHA-256, so digests made
    // either way compare equal.
    if (EVP_Digest(text.constData(), static_cast<size_t>(text.size()), digest.data(), &length,
                   EVP_sha256(), nullptr) != 1)
        return QString::fromLatin1(
            QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
    // The buffer has room for the largest digest; SHA-256 sets length to 32, which gives 64 hex
    // characters.
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(length))
            .toHex());
}

QString channelsText(const std::vector<ArchiveChannel>& channels) {
    QJsonArray array;
    for (const ArchiveChannel& channel : channels) {
        array.append(QJsonObject{{QStringLiteral("number"), channel.number},
                                 {QStringLiteral("name"), channel.name},
                                 {QStringLiteral("unit"), channel.unit}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Text that is no JSON array gives no channels. An element that is no object gives number 0 and
// empty texts; loadSeries() then counts the channel but maps no records to it.
std::vector<ArchiveChannel> channelsFromText(const QString& text) {
    std::vector<ArchiveChannel> channels;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const auto& value : array) { // QJsonValueConstRef: no copy per element
        const QJsonObject object = value.toObject();
        channels.push_back({object.value(QStringLiteral("number")).toInt(),
                            object.value(QStringLiteral("name")).toString(),
                            object.value(QStringLiteral("unit")).toString()});
    }
    return channels;
}

} // namespace korvalo
