#pragma once

namespace korvalo {

class frmmdi;

// "Record Set": the online-record dialog, shown modally.
void recordCommand(frmmdi& main);

} // namespace korvalo
