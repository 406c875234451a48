/*
 * Reads the alarm profiles and recorder bindings from an INI-like text and answers lookups on the
 * result. Parser goes line by line, gathering the current section in members and storing it when
 * the next section line or the end of the text closes it. Bindings are checked against the
 * profiles after the last section, so the two may come in either order. The first error ends the
 * parse, and the result then holds the error and no profiles or bindings.
 */
#include "core/analysis/ProfileFile.h"

#include "core/shell/ConfigLocations.h"
#include "core/shell/IniLines.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace korvalo::analysis {

namespace {

std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> minutesOf(const QString& text) {
    const std::optional<double> value = numberOf(text);
    if (!value || *value < 0.0)
        return std::nullopt;
    return value;
}

// Needs exactly two words, and the first must match in lower case: "cumulative 60" gives a
// cumulative allowance of 3600 seconds. simplified() lets several spaces stand between them.
std::optional<Allowance> allowanceOf(const QString& text) {
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    if (words.size() != 2)
        return std::nullopt;
    Allowance allowance;
    if (words[0] == QStringLiteral("single"))
        allowance.kind = Allowance::Kind::Single;
    else if (words[0] == QStringLiteral("cumulative"))
        allowance.kind = Allowance::Kind::Cumulative;
    else
        return std::nullopt;
    const std::optional<double> minutes = minutesOf(words[1]);
    if (!minutes)
        return std::nullopt;
    allowance.seconds = *minutes * 60.0;
    return allowance;
}

// Serves one run: run() moves m_file out at the end, so a second text needs a new Parser.
class Parser {
public:
    explicit Parser(QString path) : m_path(std::move(path)) { m_file.path = m_path; }

    ProfileFile run(const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int n = 0; n < lines.size() && m_file.ok(); ++n) {
            m_line = n + 1;
            // Trimming also removes the '\r' that a file with CRLF line ends leaves after the
            // split at '\n'.
            readLine(lines[n].trimmed());
        }
        // No section line follows the last section, so it is closed here; otherwise it would be
        // lost.
        if (m_file.ok())
            closeSection();
        if (m_file.ok())
            checkBindings();
        // Sections stored before the error are dropped, so a caller cannot work with half a file.
        if (!m_file.ok()) {
            m_file.profiles.clear();
            m_file.bindings.clear();
        }
        return std::move(m_file);
    }

private:
    enum class Section { None, Profile, Binding };

    // Reports the place held in m_line and m_sectionTitle. A check that runs after its line was
    // read must set them back first, as closeSection and checkBindings do.
    void fail(const QString& key, const QString& why) {
        m_file.error = iniErrorText(m_path, m_line, m_sectionTitle, key, why);
    }

    void readLine(const QString& line) {
        const IniLine parsed = parseIniLine(line);
        switch (parsed.kind) {
        case IniLine::Kind::Skip:
            return;
        case IniLine::Kind::Section:
        case IniLine::Kind::BadSection:
            // The open section is closed before the new title is stored, so an error found in
            // closing it names the old section. If closing fails, the new section is not opened
            // and that error stands.
            closeSection();
            if (m_file.ok())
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
            return fail(key, QStringLiteral("the key is not in a [profile NAME] or [binding N] "
                                            "section"));
        if (m_section == Section::Binding)
            return readBindingKey(key, value);
        readProfileKey(key, value);
    }

    void openSection(const IniLine& parsed) {
        m_sectionTitle = parsed.title; // empty for a malformed section line
        if (parsed.kind == IniLine::Kind::BadSection)
            return fail(QString(), parsed.problem);
        const QString& kind = parsed.sectionKind;
        const QString& name = parsed.sectionName;
        if (name.isEmpty() ||
            (kind != QStringLiteral("profile") && kind != QStringLiteral("binding")))
            return fail(QString(), QStringLiteral("sections are [profile NAME] or [binding N]"));
        if (kind == QStringLiteral("profile")) {
            // Closing has already stored the profiles above this one, so find() sees them all.
            if (m_file.find(name) != nullptr)
                return fail(QString(), QStringLiteral("a second profile named \"%1\"").arg(name));
            m_section = Section::Profile;
            m_profile = AlarmProfile{};
            m_profile.name = name;
            m_allowances.clear();
        } else {
            m_section = Section::Binding;
            m_binding = ProfileBinding{};
            m_bindingLine = m_line;
        }
    }

    void closeSection() {
        if (m_section == Section::Profile) {
            // Allowances and hystereses wait until the section ends because their lines may stand
            // above the line that sets the limit.
            for (const PendingAllowance& pending : m_allowances) {
                auto& level = m_profile.level(pending.slot, pending.level);
                if (!level) {
                    // Points the error at the line of the waiting key, not at the section line or
                    // end of text that triggered the close.
                    m_line = pending.line;
                    return fail(pending.key,
                                QStringLiteral("%1 for a level whose limit is not set")
                                    .arg(pending.allowance ? QStringLiteral("an allowance")
                                                           : QStringLiteral("a hysteresis")));
                }
                if (pending.allowance)
                    level->allowance = *pending.allowance;
                if (pending.hysteresis)
                    level->hysteresis = pending.hysteresis;
            }
            m_file.profiles.push_back(m_profile);
        } else if (m_section == Section::Binding) {
            if (m_binding.type.isEmpty() || m_binding.profile.isEmpty()) {
                m_line = m_bindingLine;
                return fail(QString(), QStringLiteral("a binding needs type and profile"));
            }
            // Added together with the binding, so both lists share one index and checkBindings can
            // name the section's line.
            m_bindingLines.emplace_back(m_bindingLine, m_sectionTitle);
            m_file.bindings.push_back(m_binding);
        }
        m_section = Section::None;
    }

    // A repeated key replaces the earlier value; title may be left out, while closeSection demands
    // the other two.
    void readBindingKey(const QString& key, const QString& value) {
        if (key == QStringLiteral("type"))
            m_binding.type = value;
        else if (key == QStringLiteral("title"))
            m_binding.title = value;
        else if (key == QStringLiteral("profile"))
            m_binding.profile = value;
        else
            fail(key, QStringLiteral("unknown key (type, title or profile)"));
    }

    void readProfileKey(const QString& key, const QString& value) {
        if (key == QStringLiteral("ignore_start_minutes") ||
            key == QStringLiteral("ignore_end_minutes")) {
            const std::optional<double> minutes = minutesOf(value);
            if (!minutes)
                return fail(key, QStringLiteral("\"%1\" is not a number of minutes").arg(value));
            (key == QStringLiteral("ignore_start_minutes") ? m_profile.ignoreStartMinutes
                                                           : m_profile.ignoreEndMinutes) = *minutes;
            return;
        }
        // Static, so the pattern is compiled once. It limits channels to 1 to 4, so "ch3_high1"
        // gives slot 2, and the suffix group tells a plain limit from its allowance or hysteresis.
        static const QRegularExpression levelKeyForm(
            QStringLiteral("^ch([1-4])_(high2|high1|low1|low2)(_allowance|_hysteresis)?$"));
        const QRegularExpressionMatch match = levelKeyForm.match(key);
        if (!match.hasMatch())
            return fail(key, QStringLiteral("unknown key"));
        const int slot = match.captured(1).toInt() - 1;
        AlarmLevel level = AlarmLevel::High2;
        for (const AlarmLevel candidate : kAlarmLevels)
            if (levelKey(candidate) == match.captured(2))
                level = candidate;
        if (match.captured(3) == QStringLiteral("_hysteresis")) {
            // A hysteresis is a band in the channel's unit, not a time, so it is neither read as
            // minutes nor scaled by 60.
            const std::optional<double> band = numberOf(value);
            if (!band || *band < 0.0)
                return fail(key, QStringLiteral("\"%1\" is not a number from 0").arg(value));
            m_allowances.push_back({slot, level, std::nullopt, *band, m_line, key});
            return;
        }
        if (match.hasCaptured(3) && !match.captured(3).isEmpty()) {
            const std::optional<Allowance> allowance = allowanceOf(value);
            if (!allowance)
                return fail(key, QStringLiteral("\"%1\" is not \"single MINUTES\" or "
                                                "\"cumulative MINUTES\"")
                                     .arg(value));
            m_allowances.push_back({slot, level, *allowance, std::nullopt, m_line, key});
            return;
        }
        const std::optional<double> limit = numberOf(value);
        if (!limit)
            return fail(key, QStringLiteral("\"%1\" is not a number").arg(value));
        // A repeated limit line replaces the earlier limit but keeps the allowance the level
        // already has.
        m_profile.level(slot, level) =
            AlarmLimit{*limit, m_profile.level(slot, level).value_or(AlarmLimit{}).allowance};
    }

    void checkBindings() {
        for (size_t b = 0; b < m_file.bindings.size(); ++b) {
            if (m_file.find(m_file.bindings[b].profile) == nullptr) {
                m_line = m_bindingLines[b].first;
                m_sectionTitle = m_bindingLines[b].second;
                return fail(
                    QStringLiteral("profile"),
                    QStringLiteral("no profile named \"%1\"").arg(m_file.bindings[b].profile));
            }
        }
    }

    // An allowance or hysteresis line waiting for its section to close. One of the two optionals
    // is set, and closeSection uses that to choose both the field to fill and the words of the
    // error.
    struct PendingAllowance {
        int slot;
        AlarmLevel level;
        std::optional<Allowance> allowance;
        std::optional<double> hysteresis;
        int line;
        QString key;
    };

    QString m_path;
    ProfileFile m_file;
    // Counts from 1, as error texts show it.
    int m_line = 0;
    Section m_section = Section::None;
    QString m_sectionTitle;
    AlarmProfile m_profile;
    std::vector<PendingAllowance> m_allowances;
    ProfileBinding m_binding;
    int m_bindingLine = 0;
    std::vector<std::pair<int, QString>> m_bindingLines;
};

} // namespace

// The pointer leads into profiles, so it holds only while this ProfileFile lives and the list is
// not changed. Names are compared with case.
const AlarmProfile* ProfileFile::find(const QString& name) const {
    for (const AlarmProfile& profile : profiles)
        if (profile.name == name)
            return &profile;
    return nullptr;
}

// The first matching binding wins, and one without a title matches every title of its type. A
// binding for a single title must therefore stand above the general one for the same type.
const AlarmProfile* ProfileFile::boundTo(const QString& type, const QString& title) const {
    for (const ProfileBinding& binding : bindings)
        if (binding.type == type && (binding.title.isEmpty() || binding.title == title))
            return find(binding.profile);
    return nullptr;
}

ProfileFile parseProfileText(const QString& text, const QString& path) {
    return Parser(path).run(text);
}

// A file that cannot be opened gives a result with the system's error text, so callers test ok()
// for reading and parsing failures alike.
ProfileFile readProfileFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ProfileFile failed;
        failed.path = path;
        failed.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return failed;
    }
    return parseProfileText(QString::fromUtf8(file.readAll()), path);
}

QString profileConfigFile() {
    return findConfigFile(QStringLiteral("profiles.conf"));
}

} // namespace korvalo::analysis
