#pragma once

// A one-page PDF written byte by byte, for reading an XMP packet back in the forms a PDF
// writer other than Qt's may use (a compressed stream) and where QtGui is not at hand.

#include <QByteArray>
#include <QList>

namespace korvalo::testing {

enum class PdfStreamForm { Plain, Deflated };

// The catalog names the packet as its /Metadata stream; an empty packet leaves that out.
inline QByteArray handMadePdf(const QByteArray& packet, PdfStreamForm form = PdfStreamForm::Plain) {
    QList<QByteArray> objects;
    objects << (packet.isEmpty() ? QByteArray("<< /Type /Catalog /Pages 2 0 R >>")
                                 : QByteArray("<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>"));
    objects << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>";
    if (!packet.isEmpty()) {
        // qCompress puts the length in front of the zlib stream.
        const QByteArray data = form == PdfStreamForm::Deflated ? qCompress(packet).mid(4) : packet;
        objects << "<< /Type /Metadata /Subtype /XML /Length " + QByteArray::number(data.size()) +
                       (form == PdfStreamForm::Deflated ? " /Filter /FlateDecode" : "") +
                       " >>\nstream\n" + data + "\nendstream";
    }
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace korvalo::testing
