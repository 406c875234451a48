#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace korvalo {

// Korvalo's own window over the user manual, for when no browser opens it: the pages with
// their pictures, links followed inside the manual, Back, Forward and Contents. Its title is the
// page's title.
class frmmanual : public QWidget {
    Q_OBJECT

public:
    frmmanual(const QString& indexPath, QWidget* parent);

    QTextBrowser* browser() const { return m_browser; }

private:
    void showTitle();

    QTextBrowser* m_browser;
};

} // namespace korvalo
