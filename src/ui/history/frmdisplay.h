#pragma once

#include <QWidget>

#include <cstdint>

namespace korvalo {

// The historical data window: list of facts and statistics, data sheet and chart of the dataset.
class frmdisplay : public QWidget {
    Q_OBJECT
public:
    explicit frmdisplay(QWidget* parent = nullptr);

    // Index of the first sample of the chart window; read by the display-time dialog and the
    // printouts.
    int32_t start = 0;

    // Refills the window from the dataset (the window's load step).
    void loadFromDataset();

    // Handlers the main window's commands run.
    void zoomClick(int index); // 1 zoom in, 0 zoom out
    void displayLimitCommand();
    void displayTimeCommand();
};

} // namespace korvalo
