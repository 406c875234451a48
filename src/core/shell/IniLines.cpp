/*
 * Sorts one configuration line into a kind with its parts, and builds the message that names the
 * place of an error. A malformed line is returned as a kind of its own with a problem text, which
 * a caller can pass on as the reason in iniErrorText.
 */
#include "core/shell/IniLines.h"

namespace korvalo {

IniLine parseIniLine(const QString& line) {
    IniLine parsed;
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
        return parsed;
    if (line.startsWith(QLatin1Char('['))) {
        if (!line.endsWith(QLatin1Char(']'))) {
            parsed.kind = IniLine::Kind::BadSection;
            parsed.problem = QStringLiteral("a section line ends in ']'");
            return parsed;
        }
        parsed.kind = IniLine::Kind::Section;
        parsed.title = line.mid(1, line.size() - 2).trimmed();
        // "[profile Cold room]" has its first space at 7, which gives the kind "profile" and the
        // name "Cold room". "[profile]" has none, so the whole title is the kind.
        const qsizetype space = parsed.title.indexOf(QLatin1Char(' '));
        parsed.sectionKind = parsed.title.left(space < 0 ? parsed.title.size() : space);
        if (space >= 0)
            parsed.sectionName = parsed.title.mid(space + 1).trimmed();
        return parsed;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Covers both a line without '=' (-1) and one with nothing before it (0), so an entry's key is
    // not empty.
    if (equals <= 0) {
        parsed.kind = IniLine::Kind::BadEntry;
        parsed.problem = QStringLiteral("not a \"key = value\" line");
        return parsed;
    }
    parsed.kind = IniLine::Kind::Entry;
    parsed.key = line.left(equals).trimmed();
    // Only the first '=' separates, so "a = b=c" has the value "b=c".
    parsed.value = line.mid(equals + 1).trimmed();
    return parsed;
}

QString iniErrorText(const QString& path, int line, const QString& section, const QString& key,
                     const QString& why) {
    QString where = QStringLiteral("%1 line %2").arg(path).arg(line);
    if (!section.isEmpty())
        where += QStringLiteral(", section [%1]").arg(section);
    if (!key.isEmpty())
        where += QStringLiteral(", key %1").arg(key);
    return where + QStringLiteral(": ") + why;
}

} // namespace korvalo
