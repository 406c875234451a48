#pragma once

namespace korvalo {

class frmmdi;

// At start-up: turns the journal an interrupted online recording left behind into
// online-record files and tells the operator where they went; the archive's journals of
// interrupted recordings go into the archive.
void recoverOnlineRecords(frmmdi& main);

} // namespace korvalo
