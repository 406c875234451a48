// The XMP packet read back out of PDFs: as QPdfWriter writes a report, and in the forms other
// writers use (a deflated stream, an incremental update that replaces it).
#include "core/report/PdfXmp.h"
#include "core/report/ReportMetadata.h"
#include "support/core/HandMadePdf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace korvalo::report {
namespace {

using testing::handMadePdf;
using testing::PdfStreamForm;

ReportMetadata sampleReport() {
    ReportMetadata m;
    m.version = QStringLiteral("1.4.0");
    m.printedAt = QStringLiteral("2027-01-03T11:22:16Z");
    m.recorderType = QStringLiteral("TH-42");
    m.recorderTitle = QStringLiteral("Cold room 3 \"endstream\" <x>");
    m.dataSha256 = QString(64, QLatin1Char('d'));
    m.dataSource = QStringLiteral("series");
    m.seriesIds = {2};
    return m;
}

// A report-like PDF of a few pages of text (their content streams are deflated).
QByteArray writtenByQt(const QByteArray& packet, int pages = 3) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        if (!packet.isEmpty())
            writer.setDocumentXmpMetadata(packet);
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(200, 200, QStringLiteral("Data SHA-256: %1").arg(page));
        }
    }
    return pdf;
}

TEST(PdfXmpTest, QtsReportPacketComesBackWhole) {
    const QByteArray packet = reportXmpPacket(sampleReport());
    const QByteArray pdf = writtenByQt(packet);
    EXPECT_EQ(xmpPacketOfPdf(pdf), packet);
    EXPECT_EQ(parseReportXmp(xmpPacketOfPdf(pdf)), sampleReport());
}

TEST(PdfXmpTest, QtsPdfWithoutOurPacketHoldsNoReportValues) {
    // Qt may write a packet of its own; it names none of the report's values.
    EXPECT_FALSE(parseReportXmp(xmpPacketOfPdf(writtenByQt({}))).has_value());
}

TEST(PdfXmpTest, DeflatedAndPlainStreamsRead) {
    const QByteArray packet = reportXmpPacket(sampleReport());
    for (PdfStreamForm form : {PdfStreamForm::Plain, PdfStreamForm::Deflated}) {
        const QByteArray pdf = handMadePdf(packet, form);
        EXPECT_EQ(form == PdfStreamForm::Deflated, !pdf.contains("<?xpacket"));
        EXPECT_EQ(xmpPacketOfPdf(pdf), packet) << static_cast<int>(form);
    }
}

TEST(PdfXmpTest, AnIncrementalUpdatesCatalogNamesTheCurrentPacket) {
    ReportMetadata older = sampleReport();
    older.dataSha256 = QString(64, QLatin1Char('0'));
    const QByteArray newer = reportXmpPacket(sampleReport());
    const QByteArray deflated = qCompress(newer).mid(4);
    QByteArray pdf = handMadePdf(reportXmpPacket(older));
    pdf += "5 0 obj\n<< /Type /Metadata /Subtype /XML /Filter /FlateDecode /Length " +
           QByteArray::number(deflated.size()) + " >>\nstream\n" + deflated +
           "\nendstream\nendobj\n6 0 obj\n<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>\n"
           "endobj\ntrailer\n<< /Size 7 /Root 6 0 R >>\n%%EOF\n";
    EXPECT_EQ(xmpPacketOfPdf(pdf), newer);
}

TEST(PdfXmpTest, FilesWithoutAPacketGiveNothing) {
    const QByteArray packet = reportXmpPacket(sampleReport());
    const QByteArray cut = handMadePdf(packet).left(handMadePdf(packet).indexOf("<?xpacket end"));
    QByteArray damaged = handMadePdf(packet, PdfStreamForm::Deflated);
    damaged.insert(damaged.indexOf(">>\nstream\n") + 10, "XX"); // no longer a zlib stream
    for (const QByteArray& pdf :
         {QByteArray(), QByteArray("%PDF-1.4\n%%EOF\n"), handMadePdf({}), cut, damaged})
        EXPECT_TRUE(xmpPacketOfPdf(pdf).isEmpty()) << pdf.left(200).constData();
}

} // namespace
} // namespace korvalo::report
