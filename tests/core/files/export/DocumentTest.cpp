// The document: RTF escapes, and the paragraphs as a converter sees them.
#include "core/files/export/ExportText.h"
#include "core/files/export/RtfDocument.h"
#include "support/core/ExportDataset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Checks the RTF document on two levels: the escaping of single strings against exact bytes, and a
// whole written document as a separate converter reads it. The second test fills the shared
// dataset, writes it to a temporary directory, converts it with LibreOffice or, where that is
// missing, with unrtf, and compares the paragraphs with a list built from the report's own line
// functions. Both converter helpers return the same shape, one simplified string per paragraph
// with the empty ones at the end dropped, so either can be held against one expected list.
struct EscapeCase {
    QString text;
    const char* rtf;
};

TEST(DocumentRtf, EscapesControlsAndWritesTheCodePageOrUnicodeWithAFallback) {
    const EscapeCase cases[] = {
        {QStringLiteral("plain 1.5"), "plain 1.5"},
        {QStringLiteral("a{b}\\c"), "a\\{b\\}\\\\c"},
        {QStringLiteral("Title\uFF1A"), "Title\\u-230\\'3f"}, // full-width colon, no 8-bit form
        {QStringLiteral("\u00B0C"), "\\'b0C"},                // Latin-1 keeps its byte
        {QStringLiteral("\u20AC"), "\\'80"},                  // euro: Windows-1252's own byte
        {QStringLiteral("\u0178\u0080"), "\\'9f\\u128\\'3f"}, // last of its 0x80 row; a C1 gap
        {QStringLiteral("\uFF0CUnit:"), "\\u-244\\'3fUnit:"}, // full-width comma
        {QStringLiteral("a\tb\nc"), "a\\tab b c"},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(rtfText(c.text), QByteArray(c.rtf)) << c.text.toStdString();
}

// The document's text through unrtf's HTML output, which keeps every \uN character: one entry
// per paragraph, runs of blanks collapsed as HTML shows them.
QStringList paragraphsByUnrtf(const QString& unrtf, const QString& path) {
    QProcess process;
    process.start(unrtf, {QStringLiteral("--html"), path});
    EXPECT_TRUE(process.waitForFinished(60000));
    QString html = QString::fromUtf8(process.readAllStandardOutput());
    const qsizetype body = html.indexOf(QStringLiteral("<body>"));
    html = html.mid(body + 6);
    html = html.left(html.lastIndexOf(QStringLiteral("</body>")));
    QStringList paragraphs = html.split(QStringLiteral("<br>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression numeric(QStringLiteral("&#(\\d+);"));
    for (QString& p : paragraphs) {
        // Tags go before the entities are decoded; otherwise a "<" that came from &lt; could be
        // taken for the start of a tag.
        p.remove(tag);
        QRegularExpressionMatch m;
        // Each replacement shortens the string and shifts the rest, so the search begins again at
        // the front instead of keeping an offset.
        while ((m = numeric.match(p)).hasMatch())
            p.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
        p.replace(QStringLiteral("&deg;"), QStringLiteral("\u00B0"));
        p.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        p.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // Decoded last: done earlier, &amp;lt; would turn into &lt; and then wrongly into "<".
        p.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        p = p.simplified();
    }
    // Only the end is trimmed. The empty paragraph between the summary and the table is part of
    // the expected list and has to stay.
    while (!paragraphs.isEmpty() && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

// LibreOffice's plain-text conversion, one line per paragraph.
QStringList paragraphsByLibreOffice(const QString& soffice, const QString& path,
                                    const QString& outDir) {
    QProcess process;
    process.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                            outDir, path});
    EXPECT_TRUE(process.waitForFinished(120000));
    QFile text(QDir(outDir).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".txt")));
    EXPECT_TRUE(text.open(QIODevice::ReadOnly));
    QString all = QString::fromUtf8(text.readAll());
    // A byte order mark left in front would make the first paragraph differ from the title line.
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    QStringList paragraphs = all.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (QString& p : paragraphs)
        p = p.simplified();
    while (!paragraphs.isEmpty() && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

TEST(DocumentRtf, ConvertsToTheReportParagraphsInOrder) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (soffice.isEmpty() && unrtf.isEmpty())
        GTEST_SKIP() << "neither LibreOffice nor unrtf is installed";

    test::fillDataset(2, 3);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("report.doc"));
    ASSERT_TRUE(writeRtfDocument(user(), path));

    QStringList expected = summaryLines(user(), MinLabel::WithoutDot);
    expected.append(QString());
    expected.append(tableHeaderLine(user()));
    for (int j = 0; j < 3; ++j)
        expected.append(tableRowLine(user(), j));
    // The converters' paragraphs have their blanks collapsed, so the expected lines are treated
    // alike; the column spacing is therefore not compared here.
    for (QString& line : expected)
        line = line.simplified();
    // Index 5 is the first channel line, after the five fixed lines. These checks make sure that
    // the list really holds the full-width comma and the short minimum label before it serves as
    // the reference.
    ASSERT_TRUE(expected[5].contains(QStringLiteral("\uFF0CUnit:\u00B0C,Max.:")));
    ASSERT_TRUE(expected[5].contains(QStringLiteral(",Min:")));

    const QStringList paragraphs = soffice.isEmpty()
                                       ? paragraphsByUnrtf(unrtf, path)
                                       : paragraphsByLibreOffice(soffice, path, dir.path());
    EXPECT_EQ(paragraphs, expected);
}

} // namespace
