#pragma once

class QWidget;

namespace korvalo {

class frmmdi;
struct UserRecord;

// "Save As": export of the dataset as a text report, a document or a workbook.
void outputsCommand(frmmdi& main);

// The same export of another dataset (a range read out of the archive), its file dialog and
// messages over parent. True when the file was written.
bool exportRecordCommand(frmmdi& main, QWidget* parent, const UserRecord& data);

} // namespace korvalo
