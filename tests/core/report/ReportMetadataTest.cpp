/*
 * Writes report metadata into an XMP packet with reportXmpPacket and reads it back with
 * parseReportXmp, comparing the whole struct. One filled report serves as the base: the round trip
 * also uses a copy without its archive fields, and the refusal test damages a packet made from it.
 * The parser must return an empty optional, not a partly filled report, when the values are absent
 * or cannot be read.
 */
#include "core/report/ReportMetadata.h"

#include <gtest/gtest.h>

using korvalo::report::parseReportXmp;
using korvalo::report::ReportMetadata;
using korvalo::report::reportXmpPacket;

namespace {

ReportMetadata archivedReport() {
    ReportMetadata m;
    m.version = QStringLiteral("1.4.0");
    m.printedAt = QStringLiteral("2027-01-03T11:22:16Z");
    m.login = QStringLiteral("anna");
    m.host = QStringLiteral("lab-pc");
    m.recorderType = QStringLiteral("KV-TH2 Temp/Humidity");
    // Markup characters and a CJK name must come back as they were written.
    m.recorderTitle = QStringLiteral("Cold <room> & \"3\" 冷库");
    m.rangeFrom = QStringLiteral("2026-12-01 00:00:00");
    m.rangeTo = QStringLiteral("2026-12-02 00:00:00");
    m.profile = QStringLiteral("Vaccine 2-8");
    m.dataSha256 = QString(64, QLatin1Char('a'));
    m.dataSource = QStringLiteral("recorder");
    m.seriesIds = {7, 12};
    m.archiveAnchor = QStringLiteral("korvalo-anchor 1 41 0f0f");
    m.signatures = {{42, QString(64, QLatin1Char('b'))}, {43, QString(64, QLatin1Char('c'))}};
    return m;
}

} // namespace

TEST(ReportMetadataTest, PacketRoundTrips) {
    // The second report has no source, series, anchor or signatures. Empty fields must come back
    // empty and must not make the packet unreadable.
    const ReportMetadata archived = archivedReport();
    ReportMetadata unarchived = archived;
    unarchived.dataSource.clear();
    unarchived.seriesIds.clear();
    unarchived.archiveAnchor.clear();
    unarchived.signatures.clear();
    for (const ReportMetadata& m : {archived, unarchived}) {
        const QByteArray packet = reportXmpPacket(m);
        EXPECT_TRUE(packet.startsWith("<?xpacket begin=")) << packet.left(40).constData();
        const auto back = parseReportXmp(packet);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, m);
    }
}

TEST(ReportMetadataTest, PacketsWithoutOurValuesAreRefused) {
    // Well-formed XMP with an empty RDF element: it parses as XML but holds none of the report's
    // values.
    const QByteArray foreign = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>"
                               "</x:xmpmeta>";
    QByteArray badIds = reportXmpPacket(archivedReport());
    // The series ids {7, 12} stand in the packet as "7 12". One id that is no number makes the
    // whole packet refused, rather than leaving a report with series 7 alone.
    badIds.replace("7 12", "7 x");
    for (const QByteArray& packet : {QByteArray(), QByteArray("not xml <"), foreign, badIds}) {
        EXPECT_FALSE(parseReportXmp(packet).has_value()) << packet.constData();
    }
}
