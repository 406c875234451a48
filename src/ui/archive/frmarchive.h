#pragma once

// The archive's browser: the recorders with their last download, the series of the chosen
// one, and a time range that Open loads as the dataset, the same way a download does.

#include "core/archive/Archive.h"

#include <QDialog>

#include <memory>

class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace korvalo {

class frmmdi;

class frmarchive : public QDialog {
    Q_OBJECT
public:
    explicit frmarchive(frmmdi& main);
    ~frmarchive() override;

    // Loads the chosen range as the dataset; false (with a message) when it cannot.
    bool open_Click();
    void audit_Click();
    void selectRecorder(int row);
    void selectSeries(int row);

    QTableWidget* recorderList() const { return m_recorders; }
    QTableWidget* seriesList() const { return m_series; }
    QDateTimeEdit* rangeFrom() const { return m_from; }
    QDateTimeEdit* rangeTo() const { return m_to; }

private:
    void fillRecorders();
    QString fromText() const;
    QString toText() const;

    frmmdi& m_main;
    std::unique_ptr<Archive> m_archive;
    std::vector<RecorderRow> m_recorderRows;
    std::vector<SeriesRow> m_seriesRows;
    QTableWidget* m_recorders = nullptr;
    QTableWidget* m_series = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    QLabel* m_where = nullptr;
    QPushButton* m_open = nullptr;
};

// File > Archive: the browser, modal.
void archiveCommand(frmmdi& main);

} // namespace korvalo
