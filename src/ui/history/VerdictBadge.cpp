/*
 * Shows a verdict as a coloured word with its reasons beside it, in one or two columns.
 * showVerdict() sets texts, colours and accessible names, and calls fitHeight() once the texts are
 * in place, since the height is measured from them. The verdict itself is not stored: text() reads
 * it back from the labels and takes an empty badge for no verdict.
 */
#include "ui/history/VerdictBadge.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace korvalo {

using namespace analysis;

VerdictBadge::VerdictBadge(QWidget* parent) : QWidget(parent) {
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("lblVerdict"));
    m_badge->setAlignment(Qt::AlignCenter);
    // Without this the palette's Window colour set in showVerdict() would not be painted.
    m_badge->setAutoFillBackground(true);
    QFont large = m_badge->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.4);
    m_badge->setFont(large);
    m_badge->setContentsMargins(12, 4, 12, 4);
    m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_badge, 0, Qt::AlignTop);
    // Pointers to the members let the loop assign each new label to its field. Equal stretch gives
    // the two columns the same claim on the width the badge leaves.
    for (QLabel** reasons : {&m_reasons, &m_moreReasons}) {
        *reasons = new QLabel(this);
        (*reasons)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        (*reasons)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(*reasons, 1);
    }
    m_reasons->setObjectName(QStringLiteral("lblVerdictReasons"));
    m_moreReasons->setObjectName(QStringLiteral("lblVerdictReasons2"));
    showVerdict(std::nullopt);
}

void VerdictBadge::showVerdict(const std::optional<Verdict>& verdict) {
    if (!verdict) {
        // Clearing matters as well as hiding: text() and fitHeight() go by the text, not by
        // visibility.
        m_badge->clear();
        m_badge->hide();
        m_reasons->clear();
        m_moreReasons->clear();
        setAccessibleName(QString());
        setAccessibleDescription(QString());
        fitHeight();
        return;
    }
    m_badge->setText(verdictResultText(verdict->alarm));
    // Dark text on a light ground in either case, so the word reads on any theme.
    QPalette colours = m_badge->palette();
    colours.setColor(QPalette::Window,
                     verdict->alarm ? QColor(0xF4, 0xC7, 0xC3) : QColor(0xC8, 0xE6, 0xC9));
    colours.setColor(QPalette::WindowText,
                     verdict->alarm ? QColor(0x8B, 0x00, 0x00) : QColor(0x1B, 0x5E, 0x20));
    m_badge->setPalette(colours);
    m_badge->show();
    QStringList lines;
    for (const VerdictReason& reason : verdict->reasons)
        lines
            << QStringLiteral("Channel %1: %2").arg(reason.channel).arg(verdictReasonText(reason));
    // More than four reasons go in two columns, so the figures keep their room.
    const qsizetype first = lines.size() > 4 ? (lines.size() + 1) / 2 : lines.size();
    // Five reasons split 3 and 2, since (5 + 1) / 2 is 3; four stay in the first column, and
    // mid(4) leaves the second empty.
    m_reasons->setText(lines.mid(0, first).join(QLatin1Char('\n')));
    m_moreReasons->setText(lines.mid(first).join(QLatin1Char('\n')));
    fitHeight();
    setAccessibleName(QStringLiteral("Verdict: %1").arg(m_badge->text()));
    // The description gives the reasons in one piece, though the labels may split them.
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    m_badge->setAccessibleName(accessibleName());
    m_reasons->setAccessibleName(lines.isEmpty() ? QString() : QStringLiteral("Alarm reasons"));
}

void VerdictBadge::setFloorHeight(int height) {
    m_floor = height;
    fitHeight();
}

// Every reason line whole: the area never gives up height to the figures under it.
void VerdictBadge::fitHeight() {
    // The floor holds across verdicts, until setFloorHeight() changes it; labels without text do
    // not count.
    int needed = m_floor;
    for (const QLabel* label : {m_badge, m_reasons, m_moreReasons})
        if (!label->text().isEmpty())
            needed = std::max(needed, label->sizeHint().height());
    setMinimumHeight(needed);
}

QString VerdictBadge::text() const {
    if (m_badge->text().isEmpty())
        return QString();
    QStringList lines{m_badge->text()};
    // First column, then second, gives the reasons back in their original order.
    for (const QLabel* reasons : {m_reasons, m_moreReasons})
        if (!reasons->text().isEmpty())
            lines << reasons->text();
    return lines.join(QLatin1Char('\n'));
}

} // namespace korvalo
