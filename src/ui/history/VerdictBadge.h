#pragma once

#include "core/analysis/Verdict.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace korvalo {

// The verdict on the analysed range: a badge "Accepted" or "Alarm" (its colour only repeats
// the word) and, for an alarm, one line per reason. Nothing is shown without a verdict.
class VerdictBadge : public QWidget {
    Q_OBJECT
public:
    explicit VerdictBadge(QWidget* parent = nullptr);

    void showVerdict(const std::optional<analysis::Verdict>& verdict);
    // "Accepted", or "Alarm" and each reason on its own line; empty without a verdict.
    QString text() const;

private:
    QLabel* m_badge = nullptr;   // lblVerdict
    QLabel* m_reasons = nullptr; // lblVerdictReasons
};

} // namespace korvalo
