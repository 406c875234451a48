#pragma once

#include "core/analysis/ProfileFile.h"

#include <QWidget>

class QComboBox;

namespace korvalo {

// The Analysis tab's Profile box: the profile bound to the dataset's recorder (first, marked
// "(bound)"), the file's other profiles in its order, and "Custom", the limits typed in the
// tab. A profiles file that cannot be used leaves Custom alone, with its error to say.
class ProfileChooser : public QWidget {
    Q_OBJECT
public:
    explicit ProfileChooser(QWidget* parent = nullptr);

    // Reads path (empty: no profiles file) afresh and chooses the profile bound to a recorder
    // of this type and title, else Custom. Emits nothing.
    void load(const QString& path, const QString& type, const QString& title);

    // The chosen profile of the file; nullptr for Custom.
    const analysis::AlarmProfile* named() const;
    // Empty when the file was read or there is none; else one line naming file, line and key.
    QString error() const { return m_file.error; }
    QComboBox* box() const { return m_box; }

signals:
    void chosen();

private:
    QComboBox* m_box = nullptr; // cboProfile
    analysis::ProfileFile m_file;
};

} // namespace korvalo
