#pragma once

#include <QString>

namespace korvalo {

// The object name of element `index` of a control array: indexed("Text1", 2) is "Text1(2)".
inline QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace korvalo
