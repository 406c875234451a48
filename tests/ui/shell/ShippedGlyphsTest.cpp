// Every character the program can show has a visible outline in the text font chain: the first
// family of the chain that has the character draws it with ink (an entry with an empty outline
// prints blank, as WenQuanYi's "℃" did).
#include "core/files/DataFile.h"
#include "core/state/User.h"
#include "render/text/Fonts.h"
#include "support/core/HistoryDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/shell/frmmdi.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

using CharSet = QSet<char32_t>;

void addText(CharSet& set, const QString& text) {
    for (char32_t ucs : text.toUcs4())
        set.insert(ucs);
}

// The texts a source file can put on screen or paper: its non-ASCII characters and the
// characters its escapes name (\u00B0, QChar(0x2103)). Comments come along; a superset is safe.
void addSourceFile(CharSet& set, const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    for (char32_t ucs : text.toUcs4())
        if (ucs > 0x7F && ucs != 0xFFFD)
            set.insert(ucs);
    static const QRegularExpression escape(
        QStringLiteral(R"(\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})|QChar\(0x([0-9A-Fa-f]{2,5})\))"));
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (int group = 1; group <= 3; ++group)
            if (match.hasCaptured(group))
                set.insert(match.captured(group).toUInt(nullptr, 16));
    }
}

void addSourceTree(CharSet& set, const QString& folder) {
    QDirIterator it(folder,
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.txt")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        addSourceFile(set, it.next());
}

// The channel names and units of the data file fixtures, read as the program reads them
// (a legacy code page file decodes to what it shows).
void addDataFiles(CharSet& set, const QString& folder) {
    QDirIterator it(folder, {QStringLiteral("*.vrd")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const DataFileReadResult read = readDataFile(it.next());
        for (const ChannelRecord& channel : read.content.ChannelInfo) {
            addText(set, channel.Name);
            addText(set, channel.Unit);
        }
        addText(set, read.content.DataTitle);
    }
}

// What the windows show at run time: titles, menu items, captions and tool tips of the main
// window and the historical window over a dataset.
void addWidgetTexts(CharSet& set, const QWidget& root) {
    QList<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        addText(set, widget->windowTitle());
        addText(set, widget->toolTip());
        addText(set, widget->accessibleName());
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            addText(set, label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            addText(set, button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            addText(set, group->title());
    }
    for (const QAction* action : root.findChildren<QAction*>()) {
        addText(set, action->text());
        addText(set, action->toolTip());
    }
}

// Blanks and format characters (no-break space, the byte order mark) have no outline by design.
bool needsInk(char32_t ucs) {
    const QChar::Category category = QChar::category(ucs);
    return !QChar::isSpace(ucs) && category != QChar::Other_Format &&
           category != QChar::Other_Control;
}

// The family of the chain that draws ucs (the first that has it), or empty when none has it.
QString drawingFamily(char32_t ucs, const std::vector<QRawFont>& chain) {
    for (const QRawFont& font : chain)
        if (font.supportsCharacter(ucs))
            return font.familyName();
    return {};
}

bool drawsWithInk(char32_t ucs, const QRawFont& font) {
    const QString text = QString::fromUcs4(&ucs, 1);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    if (glyphs.isEmpty() || glyphs.front() == 0)
        return false;
    return !font.pathForGlyph(glyphs.front()).isEmpty();
}

std::vector<QRawFont> chainFonts() {
    std::vector<QRawFont> chain;
    for (const QString& family : text::textFamilies()) {
        QFont font(family);
        font.setPointSizeF(10.5);
        chain.push_back(QRawFont::fromFont(font));
    }
    return chain;
}

TEST(ShippedGlyphs, TheChainsFamiliesAreInstalled) {
    ASSERT_EQ(text::missingTextFamilies(), QStringList())
        << "install fonts-liberation, fonts-dejavu-core and fonts-wqy-microhei "
           "(scripts/install-deps.sh)";
    // The chain's fonts are the families asked for, not a substitute fontconfig chose.
    for (const QRawFont& font : chainFonts())
        EXPECT_TRUE(text::textFamilies().contains(font.familyName()))
            << font.familyName().toStdString();
}

TEST(ShippedGlyphs, EveryShippedCharacterDrawsWithInk) {
    ASSERT_EQ(text::missingTextFamilies(), QStringList());
    CharSet chars;
    for (char32_t ucs = 0x20; ucs < 0x7F; ++ucs)
        chars.insert(ucs);
    addSourceTree(chars, QStringLiteral(KORVALO_SOURCE_DIR "/src"));
    addSourceTree(chars, QStringLiteral(KORVALO_SOURCE_DIR "/app"));
    addSourceTree(chars, QStringLiteral(KORVALO_SOURCE_DIR "/tests"));
    addSourceFile(chars, QStringLiteral(KORVALO_SOURCE_DIR "/app/korvalo/device.txt"));
    addDataFiles(chars, QStringLiteral(KORVALO_TEST_DATA_DIR));

    resetUser();
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(KORVALO_APP_DIR "/device.txt"),
                QDir(folder.path()).filePath(QStringLiteral("device.txt")));
    test::ScriptedDialogs dialogs;
    {
        frmmdi window(folder.path(), dialogs.services());
        test::fillDataset(20, 4);
        window.loadHistoryWindow();
        addWidgetTexts(chars, window);
    }

    const std::vector<QRawFont> chain = chainFonts();
    QStringList blank;
    int checked = 0;
    for (char32_t ucs : chars) {
        if (!needsInk(ucs))
            continue;
        ++checked;
        const QString family = drawingFamily(ucs, chain);
        const auto at = std::find_if(chain.begin(), chain.end(), [&](const QRawFont& font) {
            return font.familyName() == family;
        });
        if (family.isEmpty() || !drawsWithInk(ucs, *at))
            blank << QStringLiteral("U+%1 (%2)")
                         .arg(uint(ucs), 4, 16, QLatin1Char('0'))
                         .arg(family.isEmpty() ? QStringLiteral("no family") : family);
    }
    // The sources reach well past ASCII (degrees, "℃", Chinese); a scan that found nothing would
    // pass vacuously.
    EXPECT_TRUE(chars.contains(0x2103) && chars.contains(0x503C));
    EXPECT_TRUE(blank.isEmpty()) << blank.join(QStringLiteral(", ")).toStdString() << " of "
                                 << checked;
}

} // namespace
