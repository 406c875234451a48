#pragma once

// The line form of Korvalo's own configuration files (profiles.conf, monitor.conf), read line
// by line so that an error can name its line: blank lines and lines starting with '#' or ';'
// are skipped, "[KIND NAME]" opens a section, "key = value" is an entry.

#include <QString>

namespace korvalo {

struct IniLine {
    enum class Kind { Skip, Section, BadSection, Entry, BadEntry };
    Kind kind = Kind::Skip;
    QString title;       // Section: the whole title between the brackets, trimmed
    QString sectionKind; // Section: its first word
    QString sectionName; // Section: the rest, trimmed; empty when there is none
    QString key, value;  // Entry, both trimmed
    QString problem;     // BadSection, BadEntry: what is wrong
};

// One line of the file, already trimmed.
IniLine parseIniLine(const QString& line);

// "PATH line N, section [TITLE], key KEY: WHY", without the section or key when they are empty.
QString iniErrorText(const QString& path, int line, const QString& section, const QString& key,
                     const QString& why);

} // namespace korvalo
