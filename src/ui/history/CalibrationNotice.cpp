#include "ui/history/CalibrationNotice.h"

namespace korvalo {

CalibrationNotice::CalibrationNotice(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("calibrationNotice"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    hide();
}

void CalibrationNotice::showCalibration(const RecorderCalibration& calibrations,
                                        const QDate& today) {
    const QStringList warnings = calibrationDueWarnings(calibrations, today);
    m_warns = !warnings.isEmpty();
    // A due date to act on turns the notice red; the plain note keeps the label's colour.
    setStyleSheet(m_warns ? QStringLiteral("QLabel { color: #b00020; }") : QString());
    const QString note = calibrationNote(calibrations);
    setText((QStringList{note} + warnings).join(QLatin1Char('\n')));
    setVisible(!note.isEmpty());
}

} // namespace korvalo
