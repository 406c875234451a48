#pragma once

#include "core/state/UserTypes.h"

#include <QString>
#include <QStringList>

namespace korvalo {

// Whole numbers in the signed-width form (one blank before a number that is not negative:
// 2 -> " 2"). The "0.00" form is history::fixed2Text.
QString signedWidth(qint64 value);

// A measurement as a spreadsheet number: the double nearest to the float's shortest decimal
// text, so 39.21f shows as 39.21 rather than 39.2099990844727. Reading it back as a float gives
// the same float.
double spreadsheetNumber(float value);

// The extents an export may rely on: the dataset's counts clamped to the storage that exists.
int exportChannelCount(const UserRecord& data);
int exportSampleCount(const UserRecord& data);

// The minimum's label differs between the document (",Min:") and the other forms (",Min.:").
enum class MinLabel { WithDot, WithoutDot };

// The report lines shared by the text report, the document and the workbook's summary.
QString titleLine(const UserRecord& data);
QString channelsLine(const UserRecord& data);
QString lengthLine(const UserRecord& data);
QString startLine(const UserRecord& data);
QString endLine(const UserRecord& data);
QString channelLine(const UserRecord& data, int slot, MinLabel label);
QString tableHeaderLine(const UserRecord& data);
QString tableRowLine(const UserRecord& data, int sample);
// The same row appended as bytes, without a QString per row: numbers and blanks as ASCII, the
// time text through appendText (UTF-8 for the text report, RTF escapes for the document).
using AppendText = void (*)(QByteArray& out, const QString& text);
void appendTableRow(QByteArray& out, const UserRecord& data, int sample, AppendText appendText);
// UTF-8 of a text, ASCII copied byte for byte.
void appendUtf8(QByteArray& out, const QString& text);

// Title, channels, length, start and end lines, then one channel line per slot.
QStringList summaryLines(const UserRecord& data, MinLabel label);

} // namespace korvalo
