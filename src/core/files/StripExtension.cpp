/*
 * Cuts a path at the first dot of its last component: /a.b/run.1.txt becomes /a.b/run.
 */
#include "core/files/StripExtension.h"

namespace korvalo {

QString StripExtension(const QString& chosenPath) {
    // Without a slash this is -1, so nameStart becomes 0.
    const qsizetype slash = chosenPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype nameStart = slash + 1;
    const qsizetype dot = chosenPath.indexOf(QLatin1Char('.'), nameStart);
    if (dot < 0)
        return chosenPath;
    return chosenPath.left(dot);
}

} // namespace korvalo
