#pragma once

#include <QLabel>

namespace korvalo {

// A one-line label that shows "…" where its text is wider than the label, with the whole text
// as its tool tip; text() keeps the full text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    void setFullText(const QString& text) {
        setText(text);
        setToolTip(text);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvalo
