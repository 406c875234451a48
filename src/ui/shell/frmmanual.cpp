/*
 * Shows the HTML manual in a window of its own, with buttons that step through the browser's
 * history. Pages and pictures pass through ManualBrowser::loadResource, which adapts them before
 * they are laid out. The signals are connected before the first setSource, so that the first page
 * already updates the buttons and the title.
 */
#include "ui/shell/frmmanual.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace korvalo {

namespace {

// Wider pictures are shown scaled down, so a page never scrolls sideways.
constexpr int kPictureWidth = 820;

// The manual is written for browsers; Qt's rich text knows only part of HTML.
class ManualBrowser final : public QTextBrowser {
public:
    explicit ManualBrowser(QWidget* parent) : QTextBrowser(parent) {}

    QVariant loadResource(int type, const QUrl& name) override {
        QVariant loaded = QTextBrowser::loadResource(type, name);
        // toString() decodes the page's bytes as UTF-8, and the browser then gets text, not bytes,
        // so it does not detect an encoding itself.
        if (type == QTextDocument::HtmlResource)
            return asRichText(loaded.toString());
        if (type == QTextDocument::ImageResource) {
            // Data that does not decode gives a null image and is passed on as loaded, as are
            // pictures that fit. One of 1640 by 1000 becomes 820 by 500.
            const QImage picture = QImage::fromData(loaded.toByteArray());
            if (!picture.isNull() && picture.width() > kPictureWidth)
                return picture.scaledToWidth(kPictureWidth, Qt::SmoothTransformation);
        }
        return loaded;
    }

private:
    // Rich text would run the blocks it does not know into the text around them.
    static QString asRichText(QString html) {
        // Only the tag's name is replaced: the captured slash keeps closing tags closing, and
        // attributes stay. <section id="a"> becomes <div id="a">, and </nav> becomes </div>.
        static const QRegularExpression blocks(
            QStringLiteral("<(/?)(?:nav|figure|section|article|header|footer|main|aside)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression captions(QStringLiteral("<(/?)figcaption\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        html.replace(blocks, QStringLiteral("<\\1div"));
        html.replace(captions, QStringLiteral("<\\1p"));
        return html;
    }
};

} // namespace

frmmanual::frmmanual(const QString& indexPath, QWidget* parent)
    : QWidget(parent, Qt::Window), m_browser(new ManualBrowser(this)) {
    setObjectName(QStringLiteral("frmmanual"));
    // Closing destroys the window, so whoever keeps a pointer to it needs one that clears itself,
    // as HelpLauncher's QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("Browser1"));
    // Pages and pictures of the manual load here; a web address goes to the desktop.
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);

    auto* back = new QPushButton(tr("Back"), this);
    back->setObjectName(QStringLiteral("cmdBack"));
    auto* forward = new QPushButton(tr("Forward"), this);
    forward->setObjectName(QStringLiteral("cmdForward"));
    auto* home = new QPushButton(tr("Contents"), this);
    home->setObjectName(QStringLiteral("cmdContents"));
    // There is no history yet; the browser's availability signals switch the buttons from here on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // home() returns to the first page of the history, which is the index set below.
    connect(home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &frmmanual::showTitle);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    // As a file URL the index gives the pages' relative links and pictures a base to resolve
    // against.
    m_browser->setSource(QUrl::fromLocalFile(indexPath));
    showTitle();
    resize(900, 700);
}

// Runs after each change of page; a page without a title gets the general one, so the last page's
// title does not linger.
void frmmanual::showTitle() {
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Korvalo user manual") : title);
}

} // namespace korvalo
