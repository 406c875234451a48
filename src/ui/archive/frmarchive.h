#pragma once

// The archive's browser: the recorders with their last download, the series of the chosen
// one, and a time range that Open loads as the dataset, the same way a download does.

#include "core/archive/Archive.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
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
    // Writes the chosen recorder's range in a form of "Save As"; false when nothing was written.
    bool export_Click();
    void audit_Click();
    // Hides the recorders the search text or the covered time leaves out.
    void applyFilter();
    void selectRecorder(int row);
    void selectSeries(int row);

    QTableWidget* recorderList() const { return m_recorders; }
    QTableWidget* seriesList() const { return m_series; }
    QDateTimeEdit* rangeFrom() const { return m_from; }
    QDateTimeEdit* rangeTo() const { return m_to; }
    QLineEdit* search() const { return m_search; }
    QCheckBox* coversOn() const { return m_coversOn; }
    QDateTimeEdit* coversTime() const { return m_covers; }
    // The recorder rows shown, by title.
    QStringList shownRecorders() const;
    // The rows of the series list shown.
    int shownSeries() const;

private:
    void fillRecorders();
    void showCoveringSeries();
    // The chosen recorder's range read out of the archive, or empty (with a message).
    std::optional<ArchiveRange> loadChosenRange();
    const RecorderRow* chosenRecorder() const;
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
    QPushButton* m_export = nullptr;
    QLineEdit* m_search = nullptr;
    QCheckBox* m_coversOn = nullptr;
    QDateTimeEdit* m_covers = nullptr;
};

// File > Archive: the browser, modal.
void archiveCommand(frmmdi& main);

} // namespace korvalo
