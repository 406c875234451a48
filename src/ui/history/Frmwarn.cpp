/*
 * Edits the scale settings of four channel slots, automatic or fixed, held in the user record. The
 * constructor fills the controls from the record and remembers the limit texts it showed. Ok
 * parses all eight boxes before it writes anything, so one bad text leaves the record as it was.
 * Redrawing the chart with the new settings is left to the caller.
 */
#include "ui/history/Frmwarn.h"

#include "core/analysis/Fahrenheit.h"
#include "core/history/ValueText.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/ControlNames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace korvalo {

namespace {

// A fixed scale limit as the dialog shows it: in °F for a slot shown in °F.
float shownLimit(const UserRecord& record, int slot, float celsius) {
    return analysis::showsFahrenheit(record, slot) ? analysis::sampleToFahrenheit(celsius)
                                                   : celsius;
}

} // namespace

bool parseLimitText(const QString& text, float& value) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    // The C locale is tried first, so a decimal point reads the same whatever the system locale:
    // "1.5" is 1.5 even where 1,5 is usual.
    float parsed = QLocale::c().toFloat(trimmed, &ok);
    if (!ok) // the operator's own decimal separator
        parsed = QLocale().toFloat(trimmed, &ok);
    // toFloat accepts words such as "inf" and "nan" with ok set, so finiteness needs its own test.
    // On failure value keeps its old content.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

Frmwarn::Frmwarn(const AppServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("Frmwarn"));
    setWindowTitle(QStringLiteral("Display Limit Set"));
    const UserRecord& u = user();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // All four channel tabs stay in sight: the dialog grows to the width of the tab row.
    m_tabs->tabBar()->setUsesScrollButtons(false);
    for (int k = 0; k < 4; ++k) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        m_auto[k] = new QCheckBox(QStringLiteral("Auto"), page);
        m_auto[k]->setObjectName(indexed("Check1", k));
        auto* up = new QLabel(QStringLiteral("Up Limit"), page);
        up->setObjectName(indexed("Label1", k));
        auto* down = new QLabel(QStringLiteral("Down Limit"), page);
        down->setObjectName(indexed("Label2", k));
        // Slot 2 creates boxes 4 and 5. The same indices address DisplayLimit, and i / 2 leads
        // back from a box to its slot.
        for (int i : {2 * k, 2 * k + 1}) {
            m_limits[i] = new QLineEdit(page);
            m_limits[i]->setObjectName(indexed("Text1", i));
        }
        up->setBuddy(m_limits[2 * k]);
        down->setBuddy(m_limits[2 * k + 1]);
        grid->addWidget(m_auto[k], 0, 0, 1, 2);
        grid->addWidget(up, 1, 0);
        grid->addWidget(m_limits[2 * k], 1, 1);
        grid->addWidget(down, 2, 0);
        grid->addWidget(m_limits[2 * k + 1], 2, 1);
        grid->setRowStretch(3, 1);
        m_tabs->addTab(page, QString());
    }

    for (int i = 0; i < 8; ++i) {
        // The text is kept as well as shown, because a rounded °F text may not convert back to the
        // exact °C value. Command1_Click compares with it to leave an untouched limit alone.
        m_shownLimits[i] = history::fixed2Text(shownLimit(u, i / 2, u.DisplayLimit[i]));
        m_limits[i]->setText(m_shownLimits[i]);
    }
    // The tabs of slots beyond the channel count are blank and disabled, but their boxes are still
    // filled above, since Ok reads all eight.
    const int channels = qBound<int>(0, u.ChannelCount, 4);
    for (int k = 0; k < 4; ++k) {
        m_auto[k]->setChecked(u.LimitAuto[k] == 1);
        if (k < channels) {
            const QString unit = analysis::showsFahrenheit(u, k) ? analysis::fahrenheitUnit()
                                                                 : u.ChannelInfo[k].Unit;
            m_tabs->setTabText(k, u.ChannelInfo[k].Name + QLatin1Char(' ') + unit);
        } else {
            m_tabs->setTabText(k, QString());
            m_tabs->setTabEnabled(k, false);
        }
        // Called directly once, because setChecked ran before the signal was connected.
        applyAutoState(k);
        connect(m_auto[k], &QCheckBox::toggled, this, [this, k] { applyAutoState(k); });
    }

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    connect(m_ok, &QPushButton::clicked, this, &Frmwarn::Command1_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
}

// Disables the slot's two boxes while Auto is on. Their texts stay, so Ok still parses and stores
// them.
void Frmwarn::applyAutoState(int slot) {
    const bool automatic = m_auto[slot]->isChecked();
    m_limits[2 * slot]->setEnabled(!automatic);
    m_limits[2 * slot + 1]->setEnabled(!automatic);
}

void Frmwarn::Command1_Click() {
    // Parsing goes into a local array first; a bad text shows the message and keeps the dialog
    // open with the record untouched.
    std::array<float, 8> limits{};
    for (int i = 0; i < 8; ++i) {
        if (!parseLimitText(m_limits[i]->text(), limits[i])) {
            m_services.dialogs->message(this, QStringLiteral("Input Error,Please Retry"),
                                        applicationTitle());
            return;
        }
    }
    // From here on nothing can fail. For a slot shown in °F, 212 typed over another text is stored
    // as 100.
    UserRecord& u = user();
    for (int i = 0; i < 8; ++i) {
        // A limit shown in °F and typed anew is kept in °C; one left as shown keeps its value.
        if (!analysis::showsFahrenheit(u, i / 2))
            u.DisplayLimit[i] = limits[i];
        else if (m_limits[i]->text() != m_shownLimits[i])
            u.DisplayLimit[i] = static_cast<float>(analysis::fahrenheitToCelsius(limits[i]));
    }
    // The constructor ticks Auto for exactly 1, so the switch is stored as 1 or 0.
    for (int k = 0; k < 4; ++k)
        u.LimitAuto[k] = m_auto[k]->isChecked() ? 1 : 0;
    accept();
}

} // namespace korvalo
