#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <map>

namespace korvalo::test {

// Where a visible label's text is drawn (in `window`'s coordinates) and whether it fits its
// label, from the label's font, alignment and indent.
struct TextBox {
    bool fits = true;
    QRect text;
};

inline std::map<QString, TextBox> labelTextBoxes(const QWidget& window) {
    std::map<QString, TextBox> boxes;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->objectName().isEmpty())
            continue;
        const QFontMetrics metrics(label->font());
        const QRect area = label->contentsRect().adjusted(qMax(0, label->indent()), 0, 0, 0);
        const QSize size(metrics.horizontalAdvance(label->text()), metrics.height());
        const QRect text = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size, area);
        // A line of text may use the label's whole height and a pixel of leading beyond it.
        const bool fits = size.width() <= area.width() && size.height() <= area.height() + 2;
        boxes[label->objectName()] = {fits, QRect(label->mapTo(&window, text.topLeft()), size)};
    }
    return boxes;
}

// Every text that fitted at scale 1 (`plain`) fits in `scaled`, and no two texts that were
// apart come to overlap. Returns the faults, one a line.
inline QString textsFitAsWell(const std::map<QString, TextBox>& plain,
                              const std::map<QString, TextBox>& scaled) {
    QString faults;
    for (const auto& [name, box] : scaled) {
        const auto before = plain.find(name);
        if (before == plain.end())
            continue;
        if (before->second.fits && !box.fits)
            faults += name + QStringLiteral(" is cut\n");
        for (const auto& [other, otherBox] : scaled) {
            const auto otherBefore = plain.find(other);
            if (!(name < other) || otherBefore == plain.end())
                continue;
            if (!before->second.text.intersects(otherBefore->second.text) &&
                box.text.intersects(otherBox.text))
                faults += name + QStringLiteral(" overlaps ") + other + QLatin1Char('\n');
        }
    }
    return faults;
}

} // namespace korvalo::test
