#include "core/report/PdfXmp.h"

#include <QByteArrayView>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace korvalo::report {

namespace {

// A metadata stream is a few kilobytes; more than this is not inflated (a forged file).
constexpr qsizetype kMaxInflated = 16 * 1024 * 1024;

std::optional<QByteArray> inflated(QByteArrayView data) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    std::array<char, 16 * 1024> block{};
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(block.data());
        zs.avail_out = static_cast<uInt>(block.size());
        status = inflate(&zs, Z_NO_FLUSH);
        out.append(block.data(), static_cast<qsizetype>(block.size() - zs.avail_out));
        if (out.size() > kMaxInflated)
            status = Z_MEM_ERROR;
    }
    inflateEnd(&zs);
    // A stream cut short still gives what it held, as long as it read so far.
    if (status != Z_STREAM_END && (status != Z_BUF_ERROR || out.isEmpty()))
        return std::nullopt;
    return out;
}

// The packet inside a text: from "<?xpacket begin" to the "?>" after "<?xpacket end".
QByteArray packetIn(const QByteArray& text) {
    const qsizetype begin = text.indexOf("<?xpacket begin");
    if (begin < 0)
        return {};
    const qsizetype end = text.indexOf("<?xpacket end", begin);
    const qsizetype close = end < 0 ? -1 : text.indexOf("?>", end);
    if (close < 0)
        return {};
    return text.mid(begin, close + 2 - begin);
}

struct PdfObject {
    int number = 0;
    int generation = 0;
    QByteArray dictionary; // between the object's header and its "stream" keyword
    QByteArrayView data;   // the stream's raw bytes
};

// The stream of the object whose header ends at `at`; none when the object has no stream.
std::optional<PdfObject> streamAt(const QByteArray& pdf, qsizetype at) {
    // The keyword comes before the object's end; searching no further keeps a file of many
    // small objects one pass.
    const qsizetype objectEnd = pdf.indexOf("endobj", at);
    const qsizetype within = QByteArrayView(pdf)
                                 .sliced(at, (objectEnd < 0 ? pdf.size() : objectEnd) - at)
                                 .indexOf("stream");
    if (within < 0)
        return std::nullopt;
    const qsizetype stream = at + within;
    PdfObject object;
    object.dictionary = pdf.mid(at, stream - at);
    qsizetype start = stream + 6;
    if (pdf.mid(start, 2) == "\r\n")
        start += 2;
    else if (start < pdf.size() && (pdf[start] == '\n' || pdf[start] == '\r'))
        ++start;
    // /Length when it is a number that lands on "endstream"; else up to "endstream".
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(?![\\d\\s]*R)"));
    const QRegularExpressionMatch given = length.match(QString::fromLatin1(object.dictionary));
    qsizetype end = -1;
    if (given.hasMatch()) {
        const qsizetype n = given.captured(1).toLongLong();
        const qsizetype after = n <= pdf.size() - start ? pdf.indexOf("endstream", start + n) : -1;
        if (after >= 0 && pdf.mid(start + n, after - start - n).trimmed().isEmpty())
            end = start + n;
    }
    if (end < 0) {
        end = pdf.indexOf("endstream", start);
        if (end < 0)
            return std::nullopt;
        while (end > start && (pdf[end - 1] == '\n' || pdf[end - 1] == '\r'))
            --end;
    }
    object.data = QByteArrayView(pdf).sliced(start, end - start);
    return object;
}

// Every object that has a stream, in the file's order.
std::vector<PdfObject> streamObjects(const QByteArray& pdf, const QString& text) {
    static const QRegularExpression header(QStringLiteral("(?<![0-9])(\\d+)\\s+(\\d+)\\s+obj\\b"));
    std::vector<PdfObject> objects;
    for (auto it = header.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (auto object = streamAt(pdf, match.capturedEnd())) {
            object->number = match.captured(1).toInt();
            object->generation = match.captured(2).toInt();
            objects.push_back(std::move(*object));
        }
    }
    return objects;
}

// The catalog's /Metadata reference; the last catalog is the document's current one (an
// incremental update appends a new one).
std::optional<std::pair<int, int>> metadataReference(const QString& text) {
    static const QRegularExpression catalog(QStringLiteral("/Type\\s*/Catalog\\b"));
    static const QRegularExpression reference(QStringLiteral("/Metadata\\s+(\\d+)\\s+(\\d+)\\s+R"));
    std::optional<std::pair<int, int>> found;
    for (auto it = catalog.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype open = text.lastIndexOf(QStringLiteral("obj"), match.capturedStart());
        const qsizetype close = text.indexOf(QStringLiteral("endobj"), match.capturedEnd());
        if (open < 0 || close < 0)
            continue;
        const QRegularExpressionMatch ref = reference.match(text.mid(open, close - open));
        if (ref.hasMatch())
            found = std::pair{ref.captured(1).toInt(), ref.captured(2).toInt()};
    }
    return found;
}

QByteArray decodedStream(const PdfObject& object) {
    static const QRegularExpression flate(QStringLiteral("/Filter\\s*\\[?\\s*/FlateDecode"));
    static const QRegularExpression anyFilter(QStringLiteral("/Filter\\b"));
    const QString dictionary = QString::fromLatin1(object.dictionary);
    if (flate.match(dictionary).hasMatch())
        return inflated(object.data).value_or(QByteArray());
    if (anyFilter.match(dictionary).hasMatch())
        return {}; // a filter this reader does not know
    return object.data.toByteArray();
}

} // namespace

QByteArray xmpPacketOfPdf(const QByteArray& pdf) {
    const QString text = QString::fromLatin1(pdf);
    const std::vector<PdfObject> objects = streamObjects(pdf, text);
    // The catalog's stream first (the last of its number), then any other metadata stream:
    // a catalog inside a compressed object stream hides the reference.
    static const QRegularExpression metadataType(QStringLiteral("/Type\\s*/Metadata\\b"));
    const std::optional<std::pair<int, int>> ref = metadataReference(text);
    const PdfObject* referenced = nullptr;
    std::vector<const PdfObject*> candidates;
    for (const PdfObject& object : objects) {
        if (ref && object.number == ref->first && object.generation == ref->second)
            referenced = &object;
        if (metadataType.match(QString::fromLatin1(object.dictionary)).hasMatch())
            candidates.push_back(&object);
    }
    std::reverse(candidates.begin(), candidates.end());
    if (referenced)
        candidates.insert(candidates.begin(), referenced);
    for (const PdfObject* object : candidates) {
        const QByteArray stream = decodedStream(*object);
        QByteArray packet = packetIn(stream);
        if (!packet.isEmpty())
            return packet;
        // A packet may leave out its processing instructions, not its end.
        if (stream.contains("</x:xmpmeta>"))
            return stream.trimmed();
    }
    // A packet written as it is can still be found in the bytes.
    return packetIn(pdf);
}

} // namespace korvalo::report
