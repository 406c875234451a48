/*
 * Turns a three-way choice and two text boxes into one pair of time bounds, and emits changed()
 * when that pair may have moved. Two spans are kept side by side: m_window follows the chart in
 * any mode, m_span is the last From..To that passed the checks, and bounds() picks between them by
 * the combo's index. Box text reaches m_span through readBoxes(), whether it comes from editing,
 * setSpan() or a switch of mode. reset() clears everything silently, so its caller has to ask for
 * bounds() itself.
 */
#include "ui/history/RangeChooser.h"

#include "core/analysis/ClockTime.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionFrame>

#include <algorithm>

namespace korvalo {

using namespace analysis;

namespace {

// An empty box leaves its end open; anything else must be a time text.
std::optional<QString> boxTime(const QLineEdit& box, const QString& name, QString& error) {
    const QString text = box.text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Only the first error is kept, so a bad From hides a bad To. The bad text is still returned;
    // readBoxes() must look at error before it parses the result.
    if (!clockSeconds(text) && error.isEmpty())
        error = QStringLiteral("%1 is not a time YYYY-MM-DD HH:MM:SS: %2").arg(name, text);
    return text;
}

} // namespace

RangeChooser::RangeChooser(QWidget* parent) : QWidget(parent) {
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("cboRange"));
    // The order of the items is that of Mode, since mode(), reset() and setSpan() cast between
    // index and enum.
    m_mode->addItems({tr("Whole dataset"), tr("Chart window"), tr("From..To")});
    m_mode->setToolTip(tr("Shift+drag across the chart to set From..To."));
    auto* modeLabel = new QLabel(tr("&Range:"), this);
    modeLabel->setBuddy(m_mode);

    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("txtRangeFrom"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("txtRangeTo"));
    auto* fromLabel = new QLabel(tr("&From:"), this);
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(tr("&To:"), this);
    toLabel->setBuddy(m_to);
    for (QLineEdit* box : {m_from, m_to}) {
        box->setPlaceholderText(QStringLiteral("YYYY-MM-DD HH:MM:SS"));
        box->setAccessibleName(box == m_from ? tr("From") : tr("To"));
        connect(box, &QLineEdit::editingFinished, this, [this] { readBoxes(false); });
    }
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblRangeError"));
    m_error->setWordWrap(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(modeLabel);
    layout->addWidget(m_mode);
    layout->addSpacing(8);
    layout->addWidget(fromLabel);
    layout->addWidget(m_from);
    layout->addWidget(toLabel);
    layout->addWidget(m_to);
    layout->addWidget(m_error, 1);
    connect(m_mode, &QComboBox::currentIndexChanged, this, &RangeChooser::modeChosen);
    fitToFont();
    reset();
}

void RangeChooser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToFont();
}

// Each box wide enough for a whole time text, and its hint, in the box's own font.
void RangeChooser::fitToFont() {
    for (QLineEdit* box : {m_from, m_to}) {
        QStyleOptionFrame frame;
        frame.initFrom(box);
        const QFontMetrics metrics = box->fontMetrics();
        // The hint's letters may run wider than the digits, so the wider text decides; the style
        // then adds its frame around it.
        const int widest =
            std::max(metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")),
                     metrics.horizontalAdvance(box->placeholderText()));
        const QSize text(widest + 8, metrics.height());
        box->setMinimumWidth(
            box->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, box).width());
    }
}

RangeChooser::Mode RangeChooser::mode() const {
    return static_cast<Mode>(m_mode->currentIndex());
}

void RangeChooser::reset() {
    // The blocker keeps modeChosen() from running and changed() from being emitted, which is why
    // the boxes are disabled by hand below.
    const QSignalBlocker block(m_mode);
    m_mode->setCurrentIndex(static_cast<int>(Mode::WholeDataset));
    m_from->clear();
    m_to->clear();
    m_error->clear();
    m_span = {};
    m_window = {}; // the chart of the new dataset says its window when it draws
    m_from->setEnabled(false);
    m_to->setEnabled(false);
}

void RangeChooser::setChartWindow(const QString& first, const QString& last) {
    // After reset() both ends are unset and equal no text, so the first window of a new dataset
    // gets through.
    if (m_window.from == first && m_window.to == last)
        return;
    m_window = {first, last};
    if (mode() == Mode::ChartWindow)
        emit changed();
}

void RangeChooser::setSpan(const QString& from, const QString& to) {
    // setText() does not emit editingFinished, so the new texts have to be read explicitly. In
    // From..To already, setting the same index would emit nothing, hence the direct call.
    m_from->setText(from);
    m_to->setText(to);
    if (mode() == Mode::FromTo) {
        readBoxes(false);
        return;
    }
    m_mode->setCurrentIndex(static_cast<int>(Mode::FromTo)); // reads the boxes
}

RangeBounds RangeChooser::bounds() const {
    switch (mode()) {
    case Mode::ChartWindow:
        return m_window;
    case Mode::FromTo:
        return m_span;
    case Mode::WholeDataset:
        break;
    }
    return {};
}

void RangeChooser::modeChosen() {
    const bool span = mode() == Mode::FromTo;
    m_from->setEnabled(span);
    m_to->setEnabled(span);
    m_error->clear();
    if (span) {
        // The boxes begin as the chart window, a span the operator then narrows.
        if (m_from->text().isEmpty() && m_to->text().isEmpty() && m_window.any()) {
            // An open end becomes an empty box, which boxTime() reads back as open. Texts left
            // from an earlier use of From..To are kept, since this runs only with both boxes
            // empty.
            m_from->setText(m_window.from.value_or(QString()));
            m_to->setText(m_window.to.value_or(QString()));
        }
        // Passes true because the change of mode alone changes the bounds, even when the boxes
        // still hold the span already in m_span.
        readBoxes(true);
        return;
    }
    emit changed();
}

void RangeChooser::readBoxes(bool always) {
    if (mode() != Mode::FromTo)
        return;
    QString error;
    RangeBounds typed;
    typed.from = boxTime(*m_from, tr("From"), error);
    typed.to = boxTime(*m_to, tr("To"), error);
    // An empty error means both texts parse, so the dereferences hold. Equal ends pass.
    if (error.isEmpty() && typed.from && typed.to &&
        *clockSeconds(*typed.from) > *clockSeconds(*typed.to))
        error = QStringLiteral("From %1 is after To %2").arg(*typed.from, *typed.to);
    m_error->setText(error);
    // A bad span leaves the figures those of the last usable one.
    const bool usable = error.isEmpty();
    const bool changedSpan = usable && (typed.from != m_span.from || typed.to != m_span.to);
    if (changedSpan)
        m_span = typed;
    if (changedSpan || always)
        emit changed();
}

} // namespace korvalo
