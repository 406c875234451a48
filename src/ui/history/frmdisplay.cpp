#include "history/frmdisplay.h"

namespace korvalo {

frmdisplay::frmdisplay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmdisplay"));
    setWindowTitle(QStringLiteral("Historical Data"));
    setMinimumSize(480, 320);
    loadFromDataset();
}

void frmdisplay::loadFromDataset() {}

void frmdisplay::zoomClick(int) {}

void frmdisplay::displayLimitCommand() {}

void frmdisplay::displayTimeCommand() {}

} // namespace korvalo
