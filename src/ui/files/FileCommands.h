#pragma once

namespace korvalo {

class frmmdi;

// File menu commands on the dataset: Open and Save of data files.
void openCommand(frmmdi& main);
void saveCommand(frmmdi& main);

} // namespace korvalo
