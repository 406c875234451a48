#pragma once

#include "core/analysis/AnalysedRange.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace korvalo {

// The range the Analysis tab covers: the whole dataset, the chart's current time window, or
// From..To typed in two boxes (or set by Shift-dragging across the chart).
class RangeChooser : public QWidget {
    Q_OBJECT
public:
    enum class Mode { WholeDataset, ChartWindow, FromTo };

    explicit RangeChooser(QWidget* parent = nullptr);

    // A new dataset: the whole of it, the boxes cleared.
    void reset();
    // The chart shows first .. last now; followed while the chart window is chosen.
    void setChartWindow(const QString& first, const QString& last);
    // From..To chosen with these times (both "YYYY-MM-DD HH:MM:SS").
    void setSpan(const QString& from, const QString& to);

    Mode mode() const;
    // The bounds of the chosen range; the last usable From..To while the boxes hold a bad one.
    analysis::RangeBounds bounds() const;

    QComboBox* modeBox() const { return m_mode; }
    QLineEdit* fromBox() const { return m_from; }
    QLineEdit* toBox() const { return m_to; }

signals:
    // The bounds changed.
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToFont();
    void modeChosen();
    // Takes the boxes' span when it is usable; says why when not.
    void readBoxes(bool always);

    QComboBox* m_mode = nullptr; // cboRange
    QLineEdit* m_from = nullptr; // txtRangeFrom
    QLineEdit* m_to = nullptr;   // txtRangeTo
    QLabel* m_error = nullptr;   // lblRangeError
    analysis::RangeBounds m_span;
    analysis::RangeBounds m_window;
};

} // namespace korvalo
