#pragma once

#include "core/calibration/Calibration.h"

#include <QLabel>

namespace korvalo {

// The Analysis tab's line on the calibration applied: which certificate the values rely on,
// and a warning for each channel whose calibration is overdue or due within 30 days. Hidden
// while no calibration is applied.
class CalibrationNotice : public QLabel {
    Q_OBJECT
public:
    explicit CalibrationNotice(QWidget* parent = nullptr);

    void showCalibration(const RecorderCalibration& calibrations, const QDate& today);
    // True while a due-date warning is shown.
    bool warns() const { return m_warns; }

private:
    bool m_warns = false;
};

} // namespace korvalo
