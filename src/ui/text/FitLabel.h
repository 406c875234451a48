#pragma once

#include "render/text/TextFit.h"

#include <QLabel>
#include <QPointer>

namespace korvalo {

// A one-line label at a fixed position that draws its text by the fit rule (smaller in 0.5 pt
// steps down to 70 % of its font but never below the screen's 8 pt, then cut with "…").
// text() keeps the whole text, which is also the accessible name; a text drawn smaller or cut
// carries it as its tool tip too.
class FitLabel : public QLabel {
    Q_OBJECT
public:
    explicit FitLabel(QWidget* parent = nullptr);

    // What the label shows, for screen readers: its accessible name is "role: text" (the
    // whole text), kept current as the text changes.
    void setAccessibleRole(const QString& role) { m_role = role; }
    QString accessibleRole() const { return m_role; }
    QString accessibleText() const;

    // Where its text lies over `plot` (a widget of the same window), the label backs it with
    // the plot's background at 80 % opacity (chart::drawScaleBacking); nullptr for none.
    void setBackingPlot(const QWidget* plot);
    // The backing's box in the label's coordinates (empty for none).
    QRectF backingRect() const;

    // The text as the label draws it now, and where, in the label's coordinates (empty for
    // no text).
    text::FittedText fitted() const;
    QRectF drawnTextRect() const;
    // How many pixels its text area lacks to draw the text whole at the smallest size the fit
    // rule allows (0 when the text is drawn whole).
    int wholeTextShortfall() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;

    QString m_role;
    QPointer<const QWidget> m_backingPlot;
    // The last fit and what it was made for: a label is painted and placed against far more
    // often than its text, font or width change, and each fit measures the text.
    struct FitCache {
        QString text;
        QFont font;
        int width = -1;
        int dpiX = 0;
        int dpiY = 0;
        text::FittedText fit;
    };
    mutable FitCache m_fitCache;
};

} // namespace korvalo
