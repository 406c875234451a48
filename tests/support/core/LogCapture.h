#pragma once

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace korvalo::testing {

// Sets logging rules as QT_LOGGING_RULES would and collects the messages of one category while
// it lives, as "debug TEXT" (or "info", "warning", ...); the previous message handler and the
// default rules come back after. One at a time: the handler is process-wide.
class LogCapture {
public:
    LogCapture(const char* category, const QString& rules) {
        s_category = category;
        s_lines.clear();
        QLoggingCategory::setFilterRules(rules);
        m_previous = qInstallMessageHandler(&collect);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return s_lines; }
    std::string text() const { return s_lines.join(QLatin1Char('\n')).toStdString(); }

    // The milliseconds a line ends with (", 12 ms"), or -1 when it ends otherwise.
    static long long endingMs(const QString& line) {
        static const QRegularExpression ms(QStringLiteral(" (\\d+) ms$"));
        const QRegularExpressionMatch match = ms.match(line);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!context.category || qstrcmp(context.category, s_category) != 0)
            return;
        const char* level = type == QtDebugMsg     ? "debug"
                            : type == QtInfoMsg    ? "info"
                            : type == QtWarningMsg ? "warning"
                                                   : "critical";
        s_lines << QLatin1String(level) + QLatin1Char(' ') + text;
    }

    static inline const char* s_category = "";
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace korvalo::testing
