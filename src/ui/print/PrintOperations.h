#pragma once

#include "core/print/ChartWindow.h"
#include "render/print/AnalysisPage.h"
#include "render/print/GraphPage.h"
#include "render/print/ReleasePage.h"
#include "render/print/ReportPage.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class QWidget;

namespace korvalo {

struct AppServices;

class frmdisplay;

// What the historical window shows now: its first sample `start`, ViewCount, its scales and
// the texts of its scale labels. Without a window the chart of every sample is used.
print::ChartWindow currentChartWindow(const frmdisplay* window);

// Where the printouts read the chart from; asked afresh for every page drawn.
using ChartSource = std::function<print::ChartWindow()>;
ChartSource chartSourceOf(const frmdisplay* window);

// Each printout closes with the dataset's stamp (services.outputStamp) when it has one.

// The sheet report, every page, as one print job in portrait. "Default Printer Error" when the
// job fails; false then.
bool PrintReport(const AppServices& services, QWidget* parent, const print::ReportInput& input);

// The graph page as one print job in the printer's current orientation. "Default Printer
// Error" when the job fails; false then.
bool PrintGraphPage(const AppServices& services, QWidget* parent,
                    const print::GraphPageInput& input);

// The analysis report, every page, as one print job in portrait. "Default Printer Error" when
// the job fails; false then.
bool PrintAnalysisReport(const AppServices& services, QWidget* parent,
                         const print::AnalysisReportInput& input);

// The release report, every page, as one print job in portrait; it carries its own footer, so
// no stamp is added. "Default Printer Error" when the job fails; false then. Printed to a PDF
// file, the document carries xmp as its XMP metadata.
bool PrintReleaseReport(const AppServices& services, QWidget* parent,
                        const print::ReleaseReportInput& input, const QByteArray& xmp = {});
// The audit entry of a printed release report: "report" when its data is archived, else a
// "print" entry of the form "release".
void auditReleaseReport(const AppServices& services, const report::ReportMetadata& metadata,
                        int copies);

// The audit details of a printout of the dataset in this form ("sheet", "graph",
// "analysis"): the file printed to, or the printer's name when it is not a file.
QJsonObject printAuditDetails(const AppServices& services, const QString& form);
// Hands a printout's entry to the archive, if the services have one.
void auditPrint(const AppServices& services, const QString& form);

// The graph page's input from the dataset as shown (the state record, or its °F display copy)
// and the chart.
print::GraphPageInput graphInputOf(const UserRecord& shown, const print::ChartWindow& chart);

} // namespace korvalo
