#pragma once

#include "core/analysis/DatasetAnalysis.h"

#include <QWidget>

class QTableWidget;

namespace korvalo {

// The Analysis tab's "Daily" page: a row per calendar day and channel (min and max with their
// times, average, time above and below, MKT) and under it a row per channel with the time in
// each band between the profile's limits.
class DailyFiguresView : public QWidget {
    Q_OBJECT
public:
    explicit DailyFiguresView(QWidget* parent = nullptr);

    // Empty tables when the analysis has no days (time texts that give no durations).
    void showAnalysis(const analysis::DatasetAnalysis& result);
    void clear();

    QTableWidget* days() const { return m_days; }
    QTableWidget* bands() const { return m_bands; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToFont();
    void fitBandsHeight();

    QTableWidget* m_days = nullptr;  // tblDaily
    QTableWidget* m_bands = nullptr; // tblBands
};

// The title of a band column: "Below Low 2", "Low 2 to Low 1", "Within", "High 1 to High 2",
// "Above High 2" (a table with no second level says "Below Low 1" and "Above High 1").
QString bandTitle(analysis::Band band);

} // namespace korvalo
