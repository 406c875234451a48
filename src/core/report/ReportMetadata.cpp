/*
 * Writes a report's metadata as an XMP packet and reads it back. Both directions go through the
 * table in textFields for the plain texts, while the series ids and signatures have their own
 * pairs of functions that must keep to the same separators. Reading is strict about numbers and
 * XML errors, but lenient about elements that are missing or unknown.
 */
#include "core/report/ReportMetadata.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <utility>

namespace korvalo::report {

namespace {

// Used only for writing; the reader looks at the report's own namespace and passes over these
// wrapper elements.
const QString kRdfNamespace = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString kXmpMetaNamespace = QStringLiteral("adobe:ns:meta/");

QString seriesText(const std::vector<qint64>& ids) {
    QStringList parts;
    for (qint64 id : ids) {
        parts << QString::number(id);
    }
    return parts.join(QLatin1Char(' '));
}

QString signaturesText(const std::vector<ReportSignatureRef>& signatures) {
    QStringList parts;
    for (const ReportSignatureRef& s : signatures) {
        parts << QStringLiteral("%1:%2").arg(s.entryId).arg(s.hash);
    }
    return parts.join(QLatin1Char(' '));
}

// Empty text gives an empty list, which is valid, and repeated spaces are skipped. One part that
// is not a number, as in "7 x", rejects the whole text.
std::optional<std::vector<qint64>> parseSeries(const QString& text) {
    std::vector<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
        ids.push_back(id);
    }
    return ids;
}

std::optional<std::vector<ReportSignatureRef>> parseSignatures(const QString& text) {
    std::vector<ReportSignatureRef> refs;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        bool ok = false;
        // The colon must follow at least one character, or ok stays false: "12:ab" gives entry 12
        // with hash "ab", while "12" and ":ab" are refused. The hash itself is not checked here,
        // so "12:" passes with an empty one.
        const qint64 id = colon > 0 ? part.left(colon).toLongLong(&ok) : 0;
        if (!ok) {
            return std::nullopt;
        }
        refs.push_back({id, part.mid(colon + 1)});
    }
    return refs;
}

// Each text field with its element name, in the packet's order.
std::vector<std::pair<const char*, QString ReportMetadata::*>> textFields() {
    // A text field added here is both written and read. Changing a name makes that field in
    // earlier packets read as unknown, but the order matters only for writing.
    return {{"version", &ReportMetadata::version},
            {"printedAt", &ReportMetadata::printedAt},
            {"login", &ReportMetadata::login},
            {"host", &ReportMetadata::host},
            {"recorderType", &ReportMetadata::recorderType},
            {"recorderTitle", &ReportMetadata::recorderTitle},
            {"rangeFrom", &ReportMetadata::rangeFrom},
            {"rangeTo", &ReportMetadata::rangeTo},
            {"profile", &ReportMetadata::profile},
            {"dataSha256", &ReportMetadata::dataSha256},
            {"dataSource", &ReportMetadata::dataSource},
            {"archiveAnchor", &ReportMetadata::archiveAnchor}};
}

} // namespace

QByteArray reportXmpPacket(const ReportMetadata& metadata) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeProcessingInstruction(
        QStringLiteral("xpacket"),
        QStringLiteral("begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    const QString ns = QString::fromLatin1(kReportXmpNamespace);
    // Declared before the first element so that the writer uses these prefixes instead of making
    // up its own.
    w.writeNamespace(kXmpMetaNamespace, QStringLiteral("x"));
    w.writeNamespace(kRdfNamespace, QStringLiteral("rdf"));
    w.writeNamespace(ns, QStringLiteral("korvalo"));
    w.writeStartElement(kXmpMetaNamespace, QStringLiteral("xmpmeta"));
    w.writeStartElement(kRdfNamespace, QStringLiteral("RDF"));
    w.writeStartElement(kRdfNamespace, QStringLiteral("Description"));
    w.writeAttribute(kRdfNamespace, QStringLiteral("about"), QString());
    // Empty fields are written too, as empty elements, and read back as empty texts.
    for (const auto& [name, field] : textFields()) {
        w.writeTextElement(ns, QString::fromLatin1(name), metadata.*field);
    }
    w.writeTextElement(ns, QStringLiteral("seriesIds"), seriesText(metadata.seriesIds));
    w.writeTextElement(ns, QStringLiteral("signatures"), signaturesText(metadata.signatures));
    // Closes Description, RDF and xmpmeta in turn, so that the closing instruction comes after the
    // root element.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    // The auto-formatting starts with a line break; a packet starts with its header.
    if (xml.startsWith('\n')) {
        xml.remove(0, 1);
    }
    return xml;
}

std::optional<ReportMetadata> parseReportXmp(const QByteArray& packet) {
    const QString ns = QString::fromLatin1(kReportXmpNamespace);
    ReportMetadata metadata;
    bool found = false;
    QXmlStreamReader r(packet);
    while (!r.atEnd()) {
        r.readNext();
        // Matches on the namespace, not the prefix, so a packet using another prefix for it still
        // reads.
        if (!r.isStartElement() || r.namespaceUri() != ns) {
            continue;
        }
        const QString name = r.name().toString();
        // Moves the reader to the element's end. A child element inside it raises a reader error,
        // which makes the whole parse return nothing.
        const QString text = r.readElementText();
        // Set for an unknown name as well, so a packet with extra elements still reads. If an
        // element appears twice, the later value stays.
        found = true;
        bool known = false;
        for (const auto& [fieldName, field] : textFields()) {
            if (name == QLatin1String(fieldName)) {
                metadata.*field = text;
                known = true;
            }
        }
        if (known) {
            continue;
        }
        if (name == QLatin1String("seriesIds")) {
            auto ids = parseSeries(text);
            if (!ids) {
                return std::nullopt;
            }
            metadata.seriesIds = std::move(*ids);
        } else if (name == QLatin1String("signatures")) {
            auto refs = parseSignatures(text);
            if (!refs) {
                return std::nullopt;
            }
            metadata.signatures = std::move(*refs);
        }
    }
    // An XML error discards even the fields already read. A field that is merely missing keeps its
    // empty default and is not reported.
    if (r.hasError() || !found) {
        return std::nullopt;
    }
    return metadata;
}

} // namespace korvalo::report
