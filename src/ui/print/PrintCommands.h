#pragma once

namespace korvalo {

class frmmdi;

// Print setup followed by the preview (Print View) or by printing (Print).
void printViewCommand(frmmdi& main);
void printDataCommand(frmmdi& main);

} // namespace korvalo
