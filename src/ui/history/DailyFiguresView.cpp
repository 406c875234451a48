/*
 * Fills two read-only tables from one DatasetAnalysis: the figures per day and channel above, the
 * time per band and channel below. showAnalysis starts from clear(), so nothing of an earlier
 * result remains, then joins the day figures to their channels by index and builds the band
 * columns from the bands found in the result. Row heights follow the font and the band table's
 * fixed height follows its rows, so fitBandsHeight runs again after either changes.
 */
#include "ui/history/DailyFiguresView.h"

#include "core/analysis/AnalysisText.h"
#include "core/analysis/FigureUnits.h"
#include "core/history/ValueText.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace korvalo {

using namespace analysis;

namespace {

// An absent value gives an empty text without the unit, so its cell stays blank instead of showing
// a lone unit.
QString valueText(std::optional<double> value, const QString& unit) {
    return value ? figureText(value) + QLatin1Char(' ') + unit : QString();
}

// The clock part of a time text; the row already says the day.
QString clockPart(const std::optional<QString>& time) {
    // Only a 19-character text with a space at position 10 is cut: its first 11 characters go and
    // the last 8 remain. A text of another shape is shown whole, and an absent time gives an empty
    // cell.
    if (!time)
        return QString();
    return time->size() == 19 && time->at(10) == QLatin1Char(' ') ? time->mid(11) : *time;
}

QString channelText(const ChannelAnalysis& channel) {
    // Trimming drops the space left behind by an empty name, so channel 3 without a name reads
    // "3".
    return QStringLiteral("%1 %2").arg(channel.index).arg(channel.name).trimmed();
}

// The item has no owner until setItem hands it to a table. Its flags leave out ItemIsEditable, so
// the cell can be selected but not edited.
QTableWidgetItem* cellOf(const QString& text, Qt::Alignment alignment = Qt::AlignRight) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

QTableWidget* figureTable(const QString& name, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    // This mode covers all columns of the table; a later call for a single section, as for the
    // channel column, overrides it there.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Fixed rows keep the default section size that fitToFont sets, and fitBandsHeight counts on
    // that same height for each row.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return table;
}

} // namespace

QString bandTitle(Band band) {
    switch (band) {
    case Band::BelowLow2:
        return QStringLiteral("Below Low 2");
    case Band::Low2Low1:
        return QStringLiteral("Low 2 to Low 1");
    case Band::Within:
        return QStringLiteral("Within");
    case Band::High1High2:
        return QStringLiteral("High 1 to High 2");
    case Band::AboveHigh2:
        return QStringLiteral("Above High 2");
    }
    return QString();
}

DailyFiguresView::DailyFiguresView(QWidget* parent) : QWidget(parent) {
    m_days = figureTable(QStringLiteral("tblDaily"), this);
    m_days->setColumnCount(10);
    m_days->setHorizontalHeaderLabels({tr("Date"), tr("Channel"), tr("Min."), tr("Min. time"),
                                       tr("Max."), tr("Max. time"), tr("Average"), tr("Time above"),
                                       tr("Time below"), tr("MKT")});
    m_days->setAccessibleName(tr("Daily figures"));
    m_bands = figureTable(QStringLiteral("tblBands"), this);
    m_bands->setAccessibleName(tr("Time in band"));
    m_bands->setToolTip(tr("Time and share of the range in each band between the limits"));
    m_bands->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_days, 1);
    layout->addWidget(m_bands);
    // The channel's name takes what the figures leave.
    m_days->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Both tables must exist by now, since fitToFont and clear work on the two of them.
    fitToFont();
    clear();
}

void DailyFiguresView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToFont();
}

// Rows as tall as the font needs, not the style's default.
void DailyFiguresView::fitToFont() {
    // The 8 pixels are spare room around the text: a font 16 pixels high gives rows of 24.
    for (QTableWidget* table : {m_days, m_bands})
        table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 8);
    fitBandsHeight();
}

// Setting the row count to 0 deletes the items. The day table keeps its ten columns, while the
// band table shrinks to the channel column because its other columns depend on the result. The
// stretch mode is set after the column count, as it needs an existing section.
void DailyFiguresView::clear() {
    m_days->setRowCount(0);
    m_bands->setRowCount(0);
    m_bands->setColumnCount(1);
    m_bands->setHorizontalHeaderLabels({tr("Channel")});
    m_bands->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    fitBandsHeight();
}

void DailyFiguresView::showAnalysis(const DatasetAnalysis& result) {
    clear();
    // Looks a channel up by its index, which need not be its position in the list. The pointers
    // refer into result and are used only during this call; if an index came twice, the later
    // channel would win.
    std::map<int, const ChannelAnalysis*> channels;
    for (const ChannelAnalysis& channel : result.channels)
        channels[channel.index] = &channel;

    if (result.days) {
        int rows = 0;
        for (const DayFigures& day : *result.days)
            rows += static_cast<int>(day.channels.size());
        // The rows must exist before setItem is called for them, so they are counted first: three
        // days with two channels each make 6 rows.
        m_days->setRowCount(rows);
        int row = 0;
        for (const DayFigures& day : *result.days) {
            for (const DayChannelFigures& figures : day.channels) {
                const auto found = channels.find(figures.index);
                // Day figures whose index matches no channel still get a row: the bare index
                // serves as the name, the values have an empty unit and MKT shows as not
                // applicable.
                const ChannelAnalysis* channel = found == channels.end() ? nullptr : found->second;
                const QString unit = channel ? channel->unit : QString();
                const bool temperature = channel && channel->temperature;
                const QString name =
                    channel ? channelText(*channel) : QString::number(figures.index);
                m_days->setItem(row, 0, cellOf(day.date, Qt::AlignLeft));
                QTableWidgetItem* channelCell = cellOf(name, Qt::AlignLeft);
                channelCell->setToolTip(name);
                m_days->setItem(row, 1, channelCell);
                m_days->setItem(row, 2, cellOf(valueText(figures.min, unit)));
                m_days->setItem(row, 3, cellOf(clockPart(figures.minTime)));
                m_days->setItem(row, 4, cellOf(valueText(figures.max, unit)));
                m_days->setItem(row, 5, cellOf(clockPart(figures.maxTime)));
                m_days->setItem(row, 6, cellOf(valueText(figures.average, unit)));
                m_days->setItem(row, 7, cellOf(durationText(figures.timeAboveSec)));
                m_days->setItem(row, 8, cellOf(durationText(figures.timeBelowSec)));
                // MKT applies to temperature channels only and is labelled in °C whatever the
                // channel's unit is, because the figure itself is held in Celsius.
                m_days->setItem(
                    row, 9,
                    cellOf(temperature ? valueText(figures.mktCelsius, QStringLiteral("\u00B0C"))
                                       : notApplicableText()));
                ++row;
            }
        }
    }

    // One column per band any channel has, from the lowest up.
    std::vector<Band> columns;
    for (const ChannelAnalysis& channel : result.channels)
        if (channel.bands)
            for (const BandFigure& figure : *channel.bands)
                if (std::find(columns.begin(), columns.end(), figure.band) == columns.end())
                    columns.push_back(figure.band);
    // The sort compares the enumerators' values, so the order of the columns follows the values in
    // Band.
    std::sort(columns.begin(), columns.end());
    if (!columns.empty()) {
        // Without a second level the band between the levels reaches to the end of the scale.
        const auto has = [&columns](Band band) {
            return std::find(columns.begin(), columns.end(), band) != columns.end();
        };
        QStringList titles{tr("Channel")};
        for (Band band : columns) {
            // The test looks at the columns of all channels together. With Low2Low1, Within and
            // High1High2 the titles are "Below Low 1", "Within" and "Above High 1"; once a single
            // channel has BelowLow2, the shared column reads "Low 2 to Low 1" for every channel.
            if (band == Band::Low2Low1 && !has(Band::BelowLow2))
                titles << QStringLiteral("Below Low 1");
            else if (band == Band::High1High2 && !has(Band::AboveHigh2))
                titles << QStringLiteral("Above High 1");
            else
                titles << bandTitle(band);
        }
        m_bands->setColumnCount(int(titles.size()));
        m_bands->setHorizontalHeaderLabels(titles);
        m_bands->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_bands->setRowCount(int(result.channels.size()));
        for (int row = 0; row < int(result.channels.size()); ++row) {
            const ChannelAnalysis& channel = result.channels[size_t(row)];
            m_bands->setItem(row, 0, cellOf(channelText(channel), Qt::AlignLeft));
            // Each cell gets an empty item first, so that item() below finds one to write to and
            // bands a channel lacks stay blank.
            for (int column = 1; column < int(titles.size()); ++column)
                m_bands->setItem(row, column, cellOf(QString()));
            if (!channel.bands)
                continue;
            for (const BandFigure& figure : *channel.bands) {
                const auto at = std::find(columns.begin(), columns.end(), figure.band);
                const QString share =
                    figure.percent ? history::fixed2Text(*figure.percent) + QStringLiteral(" %")
                                   : QString();
                // Column 0 holds the channel, so a band found at position 1 in columns goes to
                // column 2. The search cannot miss, because columns was collected from these same
                // bands. Without a percentage, trimming removes the two spaces after the duration.
                m_bands->item(row, int(at - columns.begin()) + 1)
                    ->setText(QStringLiteral("%1  %2")
                                  .arg(durationText(figure.durationSec), share)
                                  .trimmed());
            }
        }
    }
    fitBandsHeight();
}

// The band rows are few: the table is as tall as they are, the days get the rest.
void DailyFiguresView::fitBandsHeight() {
    // At least one row is counted, so an empty table keeps a row's space. With a header of 24,
    // three rows of 24, a frame of 1 and a scroll bar of 14 the height is 24 + 72 + 2 + 14 = 112.
    // The scroll bar's share is kept even while it is hidden, so its appearance covers no row.
    const int rowHeight = m_bands->verticalHeader()->defaultSectionSize();
    const int rows = std::max(1, m_bands->rowCount());
    const int scrollBar = m_bands->horizontalScrollBar()->sizeHint().height();
    m_bands->setFixedHeight(m_bands->horizontalHeader()->sizeHint().height() + rows * rowHeight +
                            2 * m_bands->frameWidth() + scrollBar);
}

} // namespace korvalo
