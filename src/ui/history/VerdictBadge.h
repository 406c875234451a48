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
    // The least height, kept with or without a verdict; more reasons make it taller.
    void setFloorHeight(int height);
    // "Accepted", or "Alarm" and each reason on its own line ("Channel 1: High 2 (12.00 °C):
    // ..."); empty without a verdict.
    QString text() const;

private:
    void fitHeight();

    int m_floor = 0;
    QLabel* m_badge = nullptr; // lblVerdict
    // lblVerdictReasons: the reasons, in a second column (lblVerdictReasons2) when many.
    QLabel* m_reasons = nullptr;
    QLabel* m_moreReasons = nullptr;
};

} // namespace korvalo
