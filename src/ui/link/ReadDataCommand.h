#pragma once

namespace korvalo {

class frmmdi;

// "Read Data": downloads the recorder's stored samples into the dataset.
void readCommand(frmmdi& main);

} // namespace korvalo
