#pragma once

// The values a release report carries in its footer and, for a program to check later, in
// the PDF's XMP metadata: who printed which data when, and where the archive stood.
//
// The XMP packet holds one rdf:Description with these elements in the namespace
// kReportXmpNamespace (prefix "korvalo"), each a plain text:
//   korvalo:version        "1.4.0"
//   korvalo:printedAt      "2027-01-03T11:22:16Z" (UTC)
//   korvalo:login, korvalo:host
//   korvalo:recorderType, korvalo:recorderTitle
//   korvalo:rangeFrom, korvalo:rangeTo   "YYYY-MM-DD HH:MM:SS"
//   korvalo:profile
//   korvalo:dataSha256     64 lower-case hex digits
//   korvalo:dataSource     "series": the data is the whole of series seriesIds[0];
//                          "recorder": the recorder's archived samples from rangeFrom to
//                          rangeTo (seriesIds: the series they come from); empty: not archived
//   korvalo:seriesIds      "7 8" (the archive's series ids, space-separated; empty: not archived)
//   korvalo:archiveAnchor  the anchor line; empty when not archived
//   korvalo:signatures     "ENTRYID:HASH ENTRYID:HASH" (audit entry ids and hashes)

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace korvalo::report {

inline constexpr char kReportXmpNamespace[] = "http://ns.korvalo.org/report/1.0/";

struct ReportSignatureRef {
    qint64 entryId = 0;
    QString hash; // the audit entry's hash
    bool operator==(const ReportSignatureRef&) const = default;
};

struct ReportMetadata {
    QString version;
    QString printedAt; // UTC, "yyyy-MM-ddTHH:mm:ssZ"
    QString login;
    QString host;
    QString recorderType;
    QString recorderTitle;
    QString rangeFrom;
    QString rangeTo;
    QString profile;
    QString dataSha256;            // datasetSha256 of the whole dataset the report was made from
    QString dataSource;            // "series", "recorder" or empty (see above)
    std::vector<qint64> seriesIds; // empty: the data is not archived
    QString archiveAnchor;         // empty: not archived
    std::vector<ReportSignatureRef> signatures;
    bool operator==(const ReportMetadata&) const = default;
};

// The whole XMP packet (<?xpacket ...?> to its end), UTF-8, for QPdfWriter's
// setDocumentXmpMetadata.
QByteArray reportXmpPacket(const ReportMetadata& metadata);

// The values of a packet that reportXmpPacket wrote; nothing when it holds none.
std::optional<ReportMetadata> parseReportXmp(const QByteArray& packet);

} // namespace korvalo::report
