#pragma once

#include "core/analysis/AlarmProfile.h"
#include "core/analysis/AnalysedRange.h"
#include "core/analysis/DatasetAnalysis.h"
#include "core/analysis/DatasetReview.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabBar;
class QTableWidget;
class QTreeWidget;
class QTableWidgetItem;

namespace korvalo {

struct AppServices;
class DailyFiguresView;
class FigureCellDelegate;
class ProfileChooser;
class RangeChooser;
class VerdictBadge;

// The historical window's "Analysis" tab: the alarm profile the dataset is judged by (the one
// bound to its recorder in profiles.conf, another, or "Custom", the limits typed in the grid),
// the range analysed (the whole dataset, the chart window or From..To), the verdict, per
// channel the limits and the figures, the excursion list, the daily figures and the time in
// each band, the MKT's ΔH and the dew point block. A large dataset is analysed on a worker
// thread, so the window never waits. It reviews as korvalo-cli analyze does (reviewDataset).
class AnalysisPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPanel(const AppServices& services, QWidget* parent = nullptr);
    ~AnalysisPanel() override;

    // Datasets above this many samples are analysed off the GUI thread.
    static constexpr int kSynchronousSamples = 2000;

    // A dataset arrived (the window's load step): reads the profiles file, chooses the profile
    // bound to the recorder (else Custom) and the whole dataset, shows the limits and analyses.
    void loadFromDataset();
    // The same dataset in the other temperature unit: profile and range stay as chosen.
    void refreshUnit();
    // Analyses again with the current profile, limits, range and ΔH.
    void recompute();

    // What the figures are judged by and cover now (the release report prints the same). The
    // profile is valid until the next dataset arrives or the limits change: copy it to keep it.
    const analysis::AlarmProfile& chosenProfile() const;
    analysis::RangeBounds chosenRange() const;
    // The high and low limits of the chosen profile, which the chart draws.
    analysis::LimitSet chartLimits() const;

    // The chart shows samples from first to last now (the "Chart window" range).
    void setChartWindow(const QString& first, const QString& last);
    // A span marked on the chart: From..To becomes the range.
    void setSpan(const QString& from, const QString& to);

    QComboBox* profileBox() const;
    RangeChooser* rangeChooser() const { return m_range; }
    // The profiles file's error when it could not be used; empty otherwise.
    QString profileError() const;
    // The verdict shown: "Accepted", or "Alarm" and its reasons; empty without a verdict.
    QString verdictText() const;
    DailyFiguresView* daily() const { return m_daily; }
    // The bar over the two pages: "Figures" (0) and "Daily" (1).
    QTabBar* pages() const { return m_pages; }

    // True while an analysis runs on the worker thread.
    bool computing() const { return m_pending > 0; }
    // The analysis shown, once one has finished.
    const std::optional<analysis::DatasetAnalysis>& shown() const { return m_shown; }

    QTableWidget* figures() const { return m_figures; }
    // The verdict on the analysed range, above the figures (empty without a profile level).
    QWidget* verdictArea() const;
    QTreeWidget* excursions() const { return m_excursions; }
    QLineEdit* activationEnergyBox() const { return m_activationEnergy; }
    // What the window adds to the tab: a control at the right end of the profile and range
    // row, and a block at the foot of the tab.
    void addToChoiceRow(QWidget* control);
    void addAtFoot(QWidget* block);

signals:
    // The operator chose an excursion: its first sample's index in the dataset.
    void excursionChosen(int firstSample);
    // An analysis finished and is shown.
    void analysisShown();
    // The limits of the record or the chosen profile changed (the chart draws them).
    void limitsChanged();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int page);
    void readProfiles();
    void profileChosen();
    bool customChosen() const;
    analysis::LimitSet shownLimits() const;
    void rangeChanged();
    void fillGrid();
    void show(analysis::DatasetReview review);
    void showFigures(const analysis::DatasetAnalysis& result);
    QString scopeText(const analysis::DatasetReview& review) const;
    void fitToFont();
    void fitGridHeight();
    void fillUnits();
    QString shownUnit(int slot) const;
    void showEmpty();
    void limitEdited(QTableWidgetItem* item);
    void activationEnergyEdited();
    void fillLimitCells();

    const AppServices& m_services;
    ProfileChooser* m_profiles = nullptr;    // the Profile box
    QLabel* m_profileError = nullptr;        // lblProfileError
    RangeChooser* m_range = nullptr;         // the range box and From..To
    VerdictBadge* m_verdictArea = nullptr;   // VerdictArea
    QLabel* m_scope = nullptr;               // lblAnalysisScope
    QTableWidget* m_figures = nullptr;       // grdAnalysis: a column per channel
    QLineEdit* m_activationEnergy = nullptr; // txtActivationEnergy
    QLabel* m_dewPoint = nullptr;            // lblDewPoint
    QTreeWidget* m_excursions = nullptr;     // lstExcursions
    QWidget* m_energyRow = nullptr;
    QHBoxLayout* m_choiceRow = nullptr;    // the profile and range row
    QTabBar* m_pages = nullptr;            // tabAnalysisPages: "Figures", "Daily"
    DailyFiguresView* m_daily = nullptr;   // the "Daily" page
    FigureCellDelegate* m_cells = nullptr; // draws each figure with its unit
    QLabel* m_state = nullptr;             // lblAnalysisState
    std::optional<analysis::DatasetAnalysis> m_shown;
    mutable analysis::AlarmProfile m_custom; // the record's own limits, as chosenProfile gives
    bool m_stale = false;                    // the chart window moved while the tab was hidden
    int m_generation = 0; // the newest analysis asked for; older results are dropped
    int m_pending = 0;    // analyses running on worker threads
    bool m_filling = false;
};

} // namespace korvalo
