#pragma once

#include "core/archive/OutputStamp.h"
#include "core/print/ReportLayout.h"
#include "render/print/AnalysisPage.h"
#include "render/print/ReleasePage.h"
#include "ui/print/PreviewWindow.h"
#include "ui/print/ReleaseReportSource.h"

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;
class QScrollBar;

namespace korvalo {

// "Report Preview": the sheet report page by page at full A4 size, with page buttons, a page
// list, a vertical scroll bar and a print button. The page shown is drawn whenever it is
// shown or exposed, on one canvas, so every page of a long report can be looked at.
class frmDataView : public PreviewWindow {
    Q_OBJECT
public:
    // What the preview shows: the sheet report, the analysis report ("Print Analysis") or the
    // release report ("Print Release Report").
    enum class Report { Sheet, Analysis, Release };
    frmDataView(const AppServices& services, ChartSource chart, QWidget* parent = nullptr,
                Report report = Report::Sheet);
    ~frmDataView() override;

    // Pagination of the report, set on activation.
    int16_t Print_Len = 0;
    int16_t onepagerow = 0;
    int16_t Print_Pages = 0;

    // The release report's profile and range (by default: Custom over the whole dataset); set
    // before the preview is shown.
    void setReleaseChoice(ReleaseChoice choice) { m_releaseChoice = std::move(choice); }

    int currentPage() const { return m_currentPage; }
    QScrollBar* scrollBar() const { return verticalBar(); }
    QComboBox* pageList() const { return m_txtPage; }

    void cmdPrint_Click(); // PrintReport, one copy
    void cmdNextPage_Click();
    void cmdPrevPage_Click();
    void txtPage_Click(int index); // an entry picked from the page list
    void VScroll1_Change(int value);

private:
    void activate() override;
    void showPage(int page);
    void applyScrollRule();
    print::ReportInput reportInput() const;
    void drawPage(QPainter& painter, const print::CanvasMetrics& metrics);

    Report m_report = Report::Sheet;
    print::AnalysisReportInput m_analysis; // the analysis report's pages, laid out on activation
    ReleaseChoice m_releaseChoice = windowReleaseChoice(nullptr);
    std::unique_ptr<report::ReleaseReport> m_release; // made on activation
    print::ReleaseReportInput m_releasePages;
    OutputStamp m_stamp; // the pages' closing lines, looked up on activation
    QPushButton* m_cmdPrevPage = nullptr;
    QPushButton* m_cmdNextPage = nullptr;
    QComboBox* m_txtPage = nullptr;
    int m_currentPage = 0;
    std::vector<int> m_pageTops; // vertical offset each page was last shown with
};

} // namespace korvalo
