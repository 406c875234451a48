#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace korvalo::sheet {

// A header text laid into a width: whole on one line when it fits, else wrapped (at a word
// when it can) onto up to maxLines lines, and only when even those are too few the last line
// ends in "…".
struct HeaderLines {
    QStringList lines;
    bool elided = false;
};

HeaderLines headerLines(const QString& text, const QFont& font, int width, int maxLines);

} // namespace korvalo::sheet
