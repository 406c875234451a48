/*
 * Turns the text of monitor.conf into a MonitorConfig, or into one error that names the place.
 * Parser goes line by line, collects a recorder or notify section in a scratch object and adds it
 * to the configuration when the next section line or the end of the text closes it. Names that may
 * refer to a section further down are kept with their place and checked after the last line. The
 * first error ends the reading, because each stage runs only while the error text is empty.
 */
#include "core/monitor/MonitorConfig.h"

#include "core/shell/ConfigLocations.h"
#include "core/shell/IniLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>

namespace korvalo::monitor {

namespace {

// None holds before the first section line and again after closeSection(), so a key met in that
// state belongs nowhere.
enum class Section { None, Monitor, Recorder, Notify, Smtp };

// Where a key was read, so that a check made after the whole file names its line.
struct KeyPlace {
    int line = 0;
    QString section;
    QString key;
};

// Both bounds are inclusive. Text that is no integer, such as "60s" or "1.5", gives nothing just
// like a value out of range, so a caller needs one message for both.
std::optional<int> wholeNumber(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Empty items are dropped: "kitchen, , night" gives two names, and an empty value gives an empty
// list.
QStringList commaList(const QString& text) {
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

// A command line split into its words: spaces separate them, double quotes keep a word's
// spaces. No shell ever sees it.
std::optional<QStringList> commandWords(const QString& text) {
    QStringList words;
    QString word;
    bool quoted = false;
    // Kept apart from word, because a word may be empty and still count: -s "" gives two words,
    // the second one empty.
    bool inWord = false;
    for (const QChar c : text) {
        // A quote only switches the mode and is not copied, and it may stand inside a word: a"b
        // c"d becomes the one word ab cd. There is no escape, so an argument cannot contain a
        // double quote.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (c.isSpace() && !quoted) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An open quote would have swallowed the rest of the line into one word, so the whole command
    // is refused.
    if (quoted)
        return std::nullopt;
    if (inWord)
        words << word;
    return words;
}

// Checks the form only: a device path must be absolute, and the COM names are accepted in upper or
// lower case. Whether the device exists is not looked at.
bool isPortName(const QString& port) {
    static const QRegularExpression com(QStringLiteral("^COM[1-8]$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return port.startsWith(QLatin1Char('/')) || com.match(port).hasMatch();
}

// Reads one text and is then used up, as run() moves the result out. The members describe the
// section being read; only m_read, m_seen and the lists of places last over the whole file.
class Parser {
public:
    Parser(QString path, const MonitorConfigChecks& checks)
        : m_path(std::move(path)), m_checks(checks) {
        m_read.config.path = m_path;
    }

    MonitorConfigRead run(const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The loop stops at the first error, so a later line can neither replace the message nor
        // act on a half-read section.
        for (int n = 0; n < lines.size() && m_read.ok(); ++n) {
            m_line = n + 1;
            readLine(lines[n].trimmed());
        }
        // No section line follows the last section, so it is closed here; without this the last
        // recorder or group would be lost.
        if (m_read.ok())
            closeSection();
        if (m_read.ok())
            checkWhole();
        return std::move(m_read);
    }

private:
    // Setting the error is also what stops the parser, since m_read.ok() turns false. The place
    // comes from m_line and m_title, so a caller that reports another place has to set these
    // first.
    void fail(const QString& key, const QString& why) {
        m_read.error = iniErrorText(m_path, m_line, m_title, key, why);
    }
    // For checks made after the last line: puts the parser's position back to where the key was
    // read, so that the message points there.
    void failAt(const KeyPlace& place, const QString& why) {
        m_line = place.line;
        m_title = place.section;
        fail(place.key, why);
    }

    void readLine(const QString& line) {
        const IniLine parsed = parseIniLine(line);
        switch (parsed.kind) {
        case IniLine::Kind::Skip:
            return;
        case IniLine::Kind::Section:
        case IniLine::Kind::BadSection:
            // The old section is closed before openSection() replaces m_title, so a missing key is
            // reported under the section that lacks it. If that fails, the new section is not
            // opened and the first error stands.
            closeSection();
            if (m_read.ok())
                openSection(parsed);
            return;
        case IniLine::Kind::BadEntry:
            return fail(QString(), parsed.problem);
        case IniLine::Kind::Entry:
            break;
        }
        const QString& key = parsed.key;
        const QString& value = parsed.value;
        if (m_section == Section::None)
            return fail(key, QStringLiteral("the key is not in a section"));
        // m_keys is emptied for each section, so the same key may appear in two recorders but not
        // twice in one.
        if (m_keys.contains(key))
            return fail(key, QStringLiteral("the key is given twice"));
        m_keys.insert(key);
        switch (m_section) {
        case Section::Monitor:
            return readMonitorKey(key, value);
        case Section::Recorder:
            return readRecorderKey(key, value);
        case Section::Notify:
            return readNotifyKey(key, value);
        case Section::Smtp:
            return readSmtpKey(key, value);
        case Section::None:
            break;
        }
    }

    void openSection(const IniLine& parsed) {
        m_title = parsed.title; // empty for a malformed section line
        m_keys.clear();
        if (parsed.kind == IniLine::Kind::BadSection)
            return fail(QString(), parsed.problem);
        // Remembered for closeSection(): a missing key has no line of its own, so the section's
        // line is named instead.
        m_sectionLine = m_line;
        const QString& kind = parsed.sectionKind;
        const QString& name = parsed.sectionName;
        const bool named = kind == QStringLiteral("recorder") || kind == QStringLiteral("notify");
        const bool single = kind == QStringLiteral("monitor") || kind == QStringLiteral("smtp");
        // Recorders and groups need a name, [monitor] and [smtp] must not have one, and other
        // kinds are refused. The last branch below can therefore only be a notify section.
        if ((named && name.isEmpty()) || (single && !name.isEmpty()) || (!named && !single))
            return fail(QString(), QStringLiteral("sections are [monitor], [recorder NAME], "
                                                  "[notify NAME] or [smtp]"));
        if (m_seen.contains(m_title))
            return fail(QString(), QStringLiteral("the section is given twice"));
        m_seen.insert(m_title);
        if (kind == QStringLiteral("monitor")) {
            m_section = Section::Monitor;
        } else if (kind == QStringLiteral("smtp")) {
            m_section = Section::Smtp;
        } else if (kind == QStringLiteral("recorder")) {
            m_section = Section::Recorder;
            // A fresh object, so that a key left out here gets its default and not the previous
            // recorder's value.
            m_recorder = RecorderConfig{};
            m_recorder.name = name;
        } else {
            m_section = Section::Notify;
            m_group = NotifyGroup{};
            m_group.name = name;
        }
    }

    // Adds the collected recorder or group to the configuration. Only recorders have required
    // keys. [monitor] and [smtp] need nothing here, as their keys are written straight into the
    // configuration.
    void closeSection() {
        if (m_section == Section::Recorder) {
            const auto missing = [&](const char* key) {
                m_line = m_sectionLine;
                fail(QString(), QStringLiteral("%1= is required").arg(QLatin1String(key)));
            };
            if (m_recorder.port.isEmpty())
                return missing("port");
            if (m_recorder.type.isEmpty())
                return missing("type");
            m_read.config.recorders.push_back(m_recorder);
        } else if (m_section == Section::Notify) {
            m_read.config.notify.groups.push_back(m_group);
        }
        // With no section open, a second call adds nothing twice.
        m_section = Section::None;
    }

    void readMonitorKey(const QString& key, const QString& value) {
        MonitorConfig& config = m_read.config;
        if (key == QStringLiteral("poll_seconds")) {
            const auto seconds = wholeNumber(value, kShortestPollSeconds, kLongestPollSeconds);
            if (!seconds)
                return fail(key, QStringLiteral("\"%1\" is not a whole number of seconds from "
                                                "%2 to %3")
                                     .arg(value)
                                     .arg(kShortestPollSeconds)
                                     .arg(kLongestPollSeconds));
            config.pollSeconds = *seconds;
        } else if (key == QStringLiteral("silent_after_polls")) {
            const auto polls = wholeNumber(value, 1, 1000);
            if (!polls)
                return fail(key,
                            QStringLiteral("\"%1\" is not a number of polls from 1").arg(value));
            config.silentAfterPolls = *polls;
        } else if (key == QStringLiteral("archive")) {
            if (value.isEmpty())
                return fail(key, QStringLiteral("an archive section name or path is expected"));
            config.archive = value;
        } else {
            fail(key, QStringLiteral("unknown key (poll_seconds, silent_after_polls or archive)"));
        }
    }

    void readRecorderKey(const QString& key, const QString& value) {
        if (key == QStringLiteral("port")) {
            if (!isPortName(value))
                return fail(
                    key, QStringLiteral("\"%1\" is not a device path or COM1 .. COM8").arg(value));
            // The list holds only recorders already closed, so the one being read is never
            // compared with itself.
            for (const RecorderConfig& other : m_read.config.recorders)
                if (other.port == value)
                    return fail(key, QStringLiteral("%1 is the port of [recorder %2] already")
                                         .arg(value, other.name));
            m_recorder.port = value;
        } else if (key == QStringLiteral("type")) {
            if (m_checks.knownType && !m_checks.knownType(value))
                return fail(key, QStringLiteral("no recorder type \"%1\" in the recorder type "
                                                "table")
                                     .arg(value));
            m_recorder.type = value;
        } else if (key == QStringLiteral("profile")) {
            if (m_checks.knownProfile && !m_checks.knownProfile(value))
                return fail(key,
                            QStringLiteral("no profile named \"%1\" in profiles.conf").arg(value));
            m_recorder.profile = value;
        } else if (key == QStringLiteral("notify")) {
            m_recorder.notify = commaList(value);
            // The groups may stand further down in the file, so the names are only noted here,
            // each with its place, and looked up in checkWhole().
            for (const QString& group : m_recorder.notify)
                m_groupUses.push_back({group, {m_line, m_title, key}});
        } else {
            fail(key, QStringLiteral("unknown key (port, type, profile or notify)"));
        }
    }

    void readNotifyKey(const QString& key, const QString& value) {
        if (key == QStringLiteral("email")) {
            m_group.emails = commaList(value);
            for (const QString& address : m_group.emails)
                if (!address.contains(QLatin1Char('@')) || address.contains(QLatin1Char(' ')))
                    return fail(key,
                                QStringLiteral("\"%1\" is not an e-mail address").arg(address));
            // Whether a mail server is set is known only after the whole file, as [smtp] may come
            // last.
            m_emailPlaces.push_back({m_line, m_title, key});
        } else if (key == QStringLiteral("command")) {
            const auto words = commandWords(value);
            if (!words || words->isEmpty())
                return fail(key, QStringLiteral("a program and its arguments are expected (a "
                                                "double quote is not closed, or it is empty)"));
            m_group.command = *words;
        } else if (key == QStringLiteral("webhook")) {
            const QUrl url(value, QUrl::StrictMode);
            if (!url.isValid() || url.host().isEmpty() ||
                (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")))
                return fail(key, QStringLiteral("\"%1\" is not an http or https URL").arg(value));
            m_group.webhook = url;
        } else if (key == QStringLiteral("desktop")) {
            // Only these exact words count; "True" or "1" is an error and not silently taken as
            // false.
            if (value != QStringLiteral("true") && value != QStringLiteral("false"))
                return fail(key, QStringLiteral("\"%1\" is not true or false").arg(value));
            m_group.desktop = value == QStringLiteral("true");
        } else if (key == QStringLiteral("repeat_minutes")) {
            const auto minutes = wholeNumber(value, 0, 100000);
            if (!minutes)
                return fail(key, QStringLiteral("\"%1\" is not a whole number of minutes from 0 "
                                                "(0: never)")
                                     .arg(value));
            m_group.repeatMinutes = *minutes;
        } else if (key == QStringLiteral("escalate_after_minutes")) {
            const auto minutes = wholeNumber(value, 1, 100000);
            if (!minutes)
                return fail(
                    key,
                    QStringLiteral("\"%1\" is not a whole number of minutes from 1").arg(value));
            m_group.escalateAfterMinutes = *minutes;
            // escalate_to= may follow on a later line of this section, so checkWhole() makes sure
            // that the pair is complete.
            m_escalations.push_back({m_group.name, {m_line, m_title, key}});
        } else if (key == QStringLiteral("escalate_to")) {
            if (value == m_group.name)
                return fail(key, QStringLiteral("a group cannot escalate to itself"));
            m_group.escalateTo = value;
            // An empty value is caught by the same lookup later, because no group has an empty
            // name.
            m_groupUses.push_back({value, {m_line, m_title, key}});
        } else {
            fail(key, QStringLiteral("unknown key (email, command, webhook, desktop, "
                                     "repeat_minutes, escalate_after_minutes or escalate_to)"));
        }
    }

    void readSmtpKey(const QString& key, const QString& value) {
        SmtpSettings& smtp = m_read.config.notify.smtp;
        if (key == QStringLiteral("url")) {
            const QUrl url(value, QUrl::StrictMode);
            if (!url.isValid() || url.host().isEmpty() ||
                (url.scheme() != QStringLiteral("smtp") && url.scheme() != QStringLiteral("smtps")))
                return fail(key, QStringLiteral("\"%1\" is not smtp://HOST:PORT or "
                                                "smtps://HOST:PORT")
                                     .arg(value));
            smtp.url = url;
        } else if (key == QStringLiteral("from")) {
            if (!value.contains(QLatin1Char('@')))
                return fail(key, QStringLiteral("\"%1\" is not an e-mail address").arg(value));
            smtp.from = value;
        } else if (key == QStringLiteral("user")) {
            smtp.user = value;
        } else if (key == QStringLiteral("password_file")) {
            // A relative path is taken from the directory of monitor.conf, not from the working
            // directory: smtp.pw in /etc/korvalo/monitor.conf means /etc/korvalo/smtp.pw. An
            // absolute path stays as it is.
            const QString file = QDir(QFileInfo(m_path).absolutePath()).filePath(value);
            // Checked while the key is read, so that the message carries this line.
            if (const QString problem = passwordFileProblem(file); !problem.isEmpty())
                return fail(key, problem);
            smtp.passwordFile = file;
        } else if (key == QStringLiteral("tls")) {
            if (value != QStringLiteral("on") && value != QStringLiteral("off"))
                return fail(key, QStringLiteral("\"%1\" is not on or off").arg(value));
            smtp.tlsOff = value == QStringLiteral("off");
        } else {
            fail(key, QStringLiteral("unknown key (url, from, user, password_file or tls)"));
        }
    }

    // Rules that span sections. It runs after the last section is closed and only when no line
    // failed, so the recorders and groups are complete.
    void checkWhole() {
        const MonitorConfig& config = m_read.config;
        if (config.recorders.empty()) {
            // No line is at fault here, so the message names the first line and no section.
            m_line = 1;
            m_title.clear();
            return fail(QString(), QStringLiteral("no [recorder NAME] section: nothing to poll"));
        }
        for (const auto& [group, place] : m_groupUses)
            if (config.notify.group(group) == nullptr)
                return failAt(place, QStringLiteral("no [notify %1] section").arg(group));
        // The lookup cannot give null: each name noted here is that of the section the key stood
        // in, and closeSection() has added that group.
        for (const auto& [group, place] : m_escalations)
            if (config.notify.group(group)->escalateTo.isEmpty())
                return failAt(place, QStringLiteral("escalate_to= names the group to escalate "
                                                    "to"));
        // One message is enough for several groups with e-mail; it points at the first email= key
        // of the file.
        if (!m_emailPlaces.empty() &&
            (config.notify.smtp.url.isEmpty() || config.notify.smtp.from.isEmpty()))
            return failAt(m_emailPlaces.front(),
                          QStringLiteral("e-mail needs an [smtp] section with url= and from="));
    }

    QString m_path;
    // A reference, so the checks must outlive the parser. parseMonitorConfig() keeps to this by
    // using up the parser within one expression.
    const MonitorConfigChecks& m_checks;
    MonitorConfigRead m_read;
    int m_line = 0;
    int m_sectionLine = 0;
    Section m_section = Section::None;
    QString m_title;
    QSet<QString> m_keys;
    QSet<QString> m_seen;
    RecorderConfig m_recorder;
    NotifyGroup m_group;
    std::vector<std::pair<QString, KeyPlace>> m_groupUses;
    std::vector<std::pair<QString, KeyPlace>> m_escalations;
    std::vector<KeyPlace> m_emailPlaces;
};

} // namespace

MonitorConfigRead parseMonitorConfig(const QString& text, const QString& path,
                                     const MonitorConfigChecks& checks) {
    return Parser(path, checks).run(text);
}

MonitorConfigRead readMonitorConfig(const QString& path, const MonitorConfigChecks& checks) {
    QFile file(path);
    // There is no line or section to name yet, so the error holds just the path and the system's
    // reason.
    if (!file.open(QIODevice::ReadOnly)) {
        MonitorConfigRead failed;
        failed.config.path = path;
        failed.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return failed;
    }
    return parseMonitorConfig(QString::fromUtf8(file.readAll()), path, checks);
}

QString monitorConfigFile() {
    return findConfigFile(QStringLiteral("monitor.conf"));
}

QString passwordFileProblem(const QString& path) {
    struct stat info {};
    // stat() follows symbolic links, so the type and mode checked below are those of the file a
    // link points to.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1 cannot be read").arg(path);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 is not a regular file").arg(path);
    // Any bit for group or others is enough to refuse, the execute bits included: 0600 and 0400
    // pass, 0640 fails. The message shows the mode as three octal digits, here 640.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("%1 may be read or written by others than its owner (mode %2); "
                              "chmod 600 it")
            .arg(path)
            .arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return {};
}

} // namespace korvalo::monitor
