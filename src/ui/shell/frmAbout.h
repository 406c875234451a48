#pragma once

#include <QDialog>

namespace korvalo {

// "About Korvalo": title, version from the build, disclaimer.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // " 1.0.0": one space, then major, minor and revision in plain decimal.
    static QString versionText();
};

} // namespace korvalo
