#include "ui/history/VerdictBadge.h"

#include <QHBoxLayout>
#include <QLabel>

namespace korvalo {

using namespace analysis;

VerdictBadge::VerdictBadge(QWidget* parent) : QWidget(parent) {
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("lblVerdict"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setAutoFillBackground(true);
    QFont large = m_badge->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.4);
    m_badge->setFont(large);
    m_badge->setContentsMargins(12, 4, 12, 4);
    m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_reasons = new QLabel(this);
    m_reasons->setObjectName(QStringLiteral("lblVerdictReasons"));
    m_reasons->setWordWrap(true);
    m_reasons->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_reasons->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_badge, 0, Qt::AlignTop);
    layout->addWidget(m_reasons, 1);
    showVerdict(std::nullopt);
}

void VerdictBadge::showVerdict(const std::optional<Verdict>& verdict) {
    if (!verdict) {
        m_badge->clear();
        m_badge->hide();
        m_reasons->clear();
        setAccessibleName(QString());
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
        lines << verdictReasonText(reason);
    m_reasons->setText(lines.join(QLatin1Char('\n')));
    setAccessibleName(QStringLiteral("Verdict: %1").arg(m_badge->text()));
    m_badge->setAccessibleName(accessibleName());
    m_reasons->setAccessibleName(lines.isEmpty() ? QString() : QStringLiteral("Alarm reasons"));
}

QString VerdictBadge::text() const {
    if (m_badge->text().isEmpty())
        return QString();
    QStringList lines{m_badge->text()};
    if (!m_reasons->text().isEmpty())
        lines << m_reasons->text();
    return lines.join(QLatin1Char('\n'));
}

} // namespace korvalo
