#pragma once

// The XMP packet of a PDF file, read back without a PDF library: the document's /Metadata
// stream (plain or FlateDecode), or, when no such stream reads, the first "<?xpacket" packet
// in the bytes.

#include <QByteArray>

namespace korvalo::report {

// The packet from its "<?xpacket begin" to the end of its "<?xpacket end" instruction (the
// whole stream when it has no such instructions); empty when the PDF holds none.
QByteArray xmpPacketOfPdf(const QByteArray& pdf);

} // namespace korvalo::report
