/*
 * Breaks a header text at the positions QTextLayout finds for a pixel width, and lets QFontMetrics
 * cut whatever the final permitted line cannot hold.
 */
#include "ui/sheet/HeaderLines.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace korvalo::sheet {

HeaderLines headerLines(const QString& text, const QFont& font, int width, int maxLines) {
    const QFontMetrics metrics(font);
    // An empty text comes back as one empty line, not as an empty list; a maxLines below 1 returns
    // the text whole.
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width || maxLines < 1)
        return {{text}, false};
    HeaderLines result;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (result.lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        // With maxLines 2, the first pass stores a wrapped line and the second takes everything
        // from its own start onward.
        if (result.lines.size() == maxLines - 1) {
            // The last line takes the rest of the text, cut with "…" if it is too long.
            const QString rest = text.mid(line.textStart()).trimmed();
            const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            result.elided = shown != rest;
            result.lines << shown;
            break;
        }
        result.lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return result;
}

} // namespace korvalo::sheet
