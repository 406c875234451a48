#pragma once

#include <QObject>

namespace korvalo {

class frmmdi;

// "Read Data": downloads the recorder's stored samples into the dataset.
void readCommand(frmmdi& main);

// Tells when a Read Data has ended, on every path (for the window tests and the shell).
class ReadDataEvents : public QObject {
    Q_OBJECT
signals:
    // succeeded: the dataset was replaced.
    void finished(bool succeeded);
};
ReadDataEvents& readDataEvents();

} // namespace korvalo
