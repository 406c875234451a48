/*
 * Keeps the spacing and margins of a widget's layouts and writes them back multiplied by a scale.
 * record() must run while the layouts still have their design values, since after an apply() it
 * would take scaled ones for the design. apply() can run repeatedly: it computes from the recorded
 * numbers, so rounding does not add up.
 */
#include "ui/layout/LayoutSpacing.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>

namespace korvalo {

namespace {

QMargins scaled(const QMargins& margins, double scale) {
    return QMargins(qRound(margins.left() * scale), qRound(margins.top() * scale),
                    qRound(margins.right() * scale), qRound(margins.bottom() * scale));
}

} // namespace

void LayoutSpacing::record(QWidget& root) {
    m_layouts.clear();
    for (QLayout* layout : root.findChildren<QLayout*>()) {
        Spacing spacing{layout, layout->spacing(), layout->spacing(), layout->contentsMargins()};
        // Grids and forms hold two spacings, and their spacing() gives -1 when these differ.
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            spacing.horizontal = grid->horizontalSpacing();
            spacing.vertical = grid->verticalSpacing();
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            spacing.horizontal = form->horizontalSpacing();
            spacing.vertical = form->verticalSpacing();
        }
        m_layouts.push_back(spacing);
    }
}

void LayoutSpacing::apply(double scale) const {
    for (const Spacing& spacing : m_layouts) {
        QLayout* layout = spacing.layout;
        // The QPointer is null once the layout has been deleted.
        if (!layout)
            continue;
        // A spacing of 6 at scale 1.25 gives 7.5, rounded to 8.
        const int horizontal = qRound(spacing.horizontal * scale);
        const int vertical = qRound(spacing.vertical * scale);
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            grid->setHorizontalSpacing(horizontal);
            grid->setVerticalSpacing(vertical);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            form->setHorizontalSpacing(horizontal);
            form->setVerticalSpacing(vertical);
        } else if (spacing.horizontal >= 0) {
            // A negative recorded spacing is no pixel distance, so it is not written back.
            layout->setSpacing(horizontal);
        }
        layout->setContentsMargins(scaled(spacing.margins, scale));
    }
}

} // namespace korvalo
