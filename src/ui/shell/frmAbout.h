#pragma once

#include <QDialog>

namespace korvalo {

// "About Korvalo": title, version from the build, disclaimer, and in lblFiles the
// configuration files in use and where written files go.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // appFolder is where the configuration search starts (empty: the executable's folder).
    explicit frmAbout(QWidget* parent = nullptr, const QString& appFolder = QString());

    // lblFiles' text: one line each for device.txt, ports.txt and the data folder.
    static QString filesText(const QString& appFolder);

    // " 1.0.0": one space, then major, minor and revision in plain decimal.
    static QString versionText();
};

} // namespace korvalo
