#pragma once

namespace korvalo {

class frmmdi;

// "Save As": export of the dataset as a text report, a document or a workbook.
void outputsCommand(frmmdi& main);

} // namespace korvalo
