#pragma once

#include <QFont>
#include <QStringList>

namespace korvalo::text {

// Every text on screen, in previews, PDFs and printouts is set in Liberation Sans (close in
// width to the 8 pt sans the layouts were made for); the symbols it lacks ("℃", arrows, "—")
// come from DejaVu Sans, and the Simplified Chinese of titles and the list header "值" from
// WenQuanYi Micro Hei. DejaVu comes before WenQuanYi because WenQuanYi has entries for some
// symbols whose outline is empty ("℃" among them), which would print blank.
inline constexpr const char* kTextFamily = "Liberation Sans";
inline constexpr const char* kSymbolFamily = "DejaVu Sans";
inline constexpr const char* kFallbackFamily = "WenQuanYi Micro Hei";
// The windows' base size; printouts give their own.
inline constexpr double kScreenPointSize = 8.0;

// The chain in order: kTextFamily, kSymbolFamily, kFallbackFamily.
QStringList textFamilies();
// The text font at a point size, never bold.
QFont textFont(double pointSize);

// On screen: the desktop's font (its family and size, as Qt gives it from the desktop's
// settings), with textFamilies() behind it for characters the desktop's family lacks.
QFont screenFont(const QFont& desktop);

// Families of textFamilies() the font database does not have (empty when all are installed).
QStringList missingTextFamilies();

} // namespace korvalo::text
