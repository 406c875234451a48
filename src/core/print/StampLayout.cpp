/*
 * Places the stamp's lines one report row apart, the first at 281.4 mm and the second at 285.6 mm.
 */
#include "core/print/StampLayout.h"

namespace korvalo::print {

std::vector<PlacedText> stampTexts(const OutputStamp& stamp) {
    std::vector<PlacedText> texts;
    const QStringList lines = outputStampLines(stamp);
    texts.reserve(static_cast<size_t>(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        texts.push_back({kStampX, kStampFirstY + kReportRowStep * i, lines[i]});
    return texts;
}

} // namespace korvalo::print
