/*
 * Opens a preview window, shows it and runs its print handler, for three report forms and the
 * graph, so that a test can pass any of them around as a function of the services alone.
 */
#pragma once

// Print from each preview window as the operator does: open it, press its print button.

#include "core/print/ChartWindow.h"
#include "core/state/User.h"
#include "ui/print/frmDataView.h"
#include "ui/print/frmGraphView.h"
#include "ui/shell/AppServices.h"

namespace korvalo::test {

inline void printFromSheetPreview(const AppServices& services) {
    frmDataView view(services, {});
    view.show();
    view.cmdPrint_Click();
}

inline void printFromAnalysisPreview(const AppServices& services) {
    frmDataView view(services, {}, nullptr, frmDataView::Report::Analysis);
    view.show();
    view.cmdPrint_Click();
}

inline void printFromReleasePreview(const AppServices& services) {
    frmDataView view(services, {}, nullptr, frmDataView::Report::Release);
    view.show();
    view.cmdPrint_Click();
}

// The chart is read from user(), so the dataset must be loaded before this is called.
inline void printFromGraphPreview(const AppServices& services) {
    frmGraphView view(services, [] { return print::chartWindowOf(user(), 0); });
    view.show();
    view.cmdPrint_Click();
}

} // namespace korvalo::test
