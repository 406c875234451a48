#pragma once

#include "core/analysis/DatasetAnalysis.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QTableWidgetItem;

namespace korvalo {

class FigureCellDelegate;

// The historical window's "Analysis" tab: per channel the limits (editable) and the figures of
// the analysis, the excursion list, the MKT's ΔH and the dew point block. It always analyses
// the whole dataset; a large one is analysed on a worker thread, so the window never waits.
class AnalysisPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPanel(QWidget* parent = nullptr);
    ~AnalysisPanel() override;

    // Datasets above this many samples are analysed off the GUI thread.
    static constexpr int kSynchronousSamples = 2000;

    // Shows the limits of the record and analyses its dataset (the window's load step).
    void loadFromDataset();
    // Analyses again with the record's current limits and ΔH (a limit or °F changed).
    void recompute();

    // True while an analysis runs on the worker thread.
    bool computing() const { return m_pending > 0; }
    // The analysis shown, once one has finished.
    const std::optional<analysis::DatasetAnalysis>& shown() const { return m_shown; }

    QTableWidget* figures() const { return m_figures; }
    // The room above the figures kept for the verdict on the dataset.
    QWidget* verdictArea() const { return m_verdictArea; }
    QTreeWidget* excursions() const { return m_excursions; }
    QLineEdit* activationEnergyBox() const { return m_activationEnergy; }

signals:
    // The operator chose an excursion: its first sample's index in the dataset.
    void excursionChosen(int firstSample);
    // An analysis finished and is shown.
    void analysisShown();
    // The limits of the record changed (the chart draws them).
    void limitsChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void show(analysis::DatasetAnalysis result);
    void fitToFont();
    void fitGridHeight();
    void fillUnits();
    QString shownUnit(int slot) const;
    void showEmpty();
    void limitEdited(QTableWidgetItem* item);
    void activationEnergyEdited();
    void fillLimitCells();

    QWidget* m_verdictArea = nullptr;        // VerdictArea
    QLabel* m_scope = nullptr;               // lblAnalysisScope
    QTableWidget* m_figures = nullptr;       // grdAnalysis: a column per channel
    QLineEdit* m_activationEnergy = nullptr; // txtActivationEnergy
    QLabel* m_dewPoint = nullptr;            // lblDewPoint
    QTreeWidget* m_excursions = nullptr;     // lstExcursions
    FigureCellDelegate* m_cells = nullptr;   // draws each figure with its unit
    QLabel* m_state = nullptr;               // lblAnalysisState
    std::optional<analysis::DatasetAnalysis> m_shown;
    int m_generation = 0; // the newest analysis asked for; older results are dropped
    int m_pending = 0;    // analyses running on worker threads
    bool m_filling = false;
};

} // namespace korvalo
