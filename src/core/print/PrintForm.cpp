/*
 * Settles which printout a record asks for and names it. The order of the tests is the precedence,
 * and with no flag set the sheet is printed.
 */
#include "core/print/PrintForm.h"

#include "core/state/User.h"

namespace korvalo::print {

PrintForm chosenPrintForm(const UserRecord& data) {
    // Any stored number other than kFalse counts as set.
    if (data.PrintRelease != kFalse)
        return PrintForm::Release;
    if (data.PrintAnalysis != kFalse)
        return PrintForm::Analysis;
    if (data.PrintGraph != kFalse)
        return PrintForm::Graph;
    return PrintForm::Sheet;
}

QString printFormName(PrintForm form) {
    switch (form) {
    case PrintForm::Sheet:
        return QStringLiteral("sheet");
    case PrintForm::Graph:
        return QStringLiteral("graph");
    case PrintForm::Analysis:
        return QStringLiteral("analysis");
    case PrintForm::Release:
        return QStringLiteral("release");
    }
    // Only a value outside the enumerators gets here.
    return {};
}

} // namespace korvalo::print
