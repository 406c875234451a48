#pragma once

#include <QFont>
#include <QStringList>

namespace korvalo::text {

// Every text on screen, in previews, PDFs and printouts is set in Liberation Sans (close in
// width to the 8 pt sans the layouts were made for); characters it lacks, such as the
// Simplified Chinese of titles and the list header "值", come from WenQuanYi Micro Hei.
inline constexpr const char* kTextFamily = "Liberation Sans";
inline constexpr const char* kFallbackFamily = "WenQuanYi Micro Hei";
// The windows' base size; printouts give their own.
inline constexpr double kScreenPointSize = 8.0;

QStringList textFamilies();
// The text font at a point size, never bold.
QFont textFont(double pointSize);

// On screen: the desktop's font (its family and size, as Qt gives it from the desktop's
// settings), with textFamilies() behind it for characters the desktop's family lacks.
QFont screenFont(const QFont& desktop);

// Families of textFamilies() the font database does not have (empty when all are installed).
QStringList missingTextFamilies();

} // namespace korvalo::text
