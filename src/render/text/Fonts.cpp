/*
 * Builds the font chains for text and reports which families are absent. The other functions all
 * take their families from textFamilies(), so a change to that list reaches each of them.
 */
#include "render/text/Fonts.h"

#include <QFontDatabase>

namespace korvalo::text {

QStringList textFamilies() {
    return {QString::fromLatin1(kTextFamily), QString::fromLatin1(kSymbolFamily),
            QString::fromLatin1(kFallbackFamily)};
}

QFont textFont(double pointSize) {
    QFont font;
    font.setFamilies(textFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(false);
    return font;
}

QFont screenFont(const QFont& desktop) {
    QFont font = desktop;
    QStringList families = desktop.families();
    if (families.isEmpty())
        families << desktop.family();
    // A family the desktop font already names keeps its earlier place instead of being added
    // twice.
    for (const QString& family : textFamilies())
        if (!families.contains(family, Qt::CaseInsensitive))
            families << family;
    // Only the family list is replaced; size and weight stay the desktop's.
    font.setFamilies(families);
    return font;
}

QStringList missingTextFamilies() {
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const QString& family : textFamilies())
        if (!installed.contains(family, Qt::CaseInsensitive))
            missing << family;
    return missing;
}

} // namespace korvalo::text
