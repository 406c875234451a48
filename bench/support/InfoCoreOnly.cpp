// The yardstick of the command-line start-up benchmark: a program that links korvalo_core and
// nothing else (QtCore only) and runs korvalo-cli info's own code on one file.
#include "InfoReport.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    return korvalo::cli::printDataFileInfo(QString::fromLocal8Bit(argv[1]));
}
