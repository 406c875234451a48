#include "ui/link/frmport.h"

#include "core/link/DeviceTable.h"
#include "core/link/PortMap.h"
#include "core/state/User.h"
#include "serial/PortFactsLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvalo {

namespace {

// The note after the device path: the adapter's maker, product and serial number, and on a
// second line its stable /dev/serial/by-id name (the one to put into ports.txt).
QString withPortFacts(const QString& note, const PortFacts& facts) {
    QString text = note;
    if (const QString summary = portFactsSummary(facts); !summary.isEmpty())
        text += QStringLiteral("  ") + summary;
    if (!facts.stableName.isEmpty() && facts.stableName != note)
        text += QLatin1Char('\n') + facts.stableName;
    return text;
}

} // namespace

frmport::frmport(const PortMap& ports, QWidget* parent, PortFactsSource facts) : QDialog(parent) {
    if (!facts)
        facts = lookUpPortFacts;
    setObjectName(QStringLiteral("frmport"));
    setWindowTitle(QStringLiteral("Select Port"));
    setModal(true);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frm1"));
    auto* frameLayout = new QGridLayout(m_frame);
    static const char* const captions[] = {"Comm 1", "Comm 2", "Comm 3", "Comm 4", "Auto"};
    for (int k = 0; k < 5; ++k) {
        auto* button = new QRadioButton(QString::fromLatin1(captions[k]), m_frame);
        button->setObjectName(QStringLiteral("Option1(%1)").arg(k));
        // Which device the option stands for, without touching the caption.
        QString note;
        if (k < 4) {
            const QString path = ports.devicePath(k + 1);
            note = path.isEmpty() ? tr("no device") : path;
            button->setToolTip(tr("COM%1: %2").arg(k + 1).arg(note));
            note = withPortFacts(note, path.isEmpty() ? PortFacts() : facts(path));
        } else {
            note = tr("search COM1 .. COM8");
            button->setToolTip(note);
        }
        auto* noteLabel = new QLabel(note, m_frame);
        noteLabel->setObjectName(QStringLiteral("PortDevice(%1)").arg(k));
        noteLabel->setEnabled(false); // drawn greyed: a note, not a control
        frameLayout->addWidget(button, k, 0);
        frameLayout->addWidget(noteLabel, k, 1);
        button->installEventFilter(this);
        m_options[k] = button;
    }

    m_typeLabel = new QLabel(QStringLiteral("Recorder Type"), this);
    m_typeLabel->setObjectName(QStringLiteral("Label1"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(180);
    for (int r = 0; r < user().DeviceTypeCount && r < kDeviceRows; ++r)
        m_combo->addItem(recorderType(r).name);
    m_combo->setCurrentIndex(m_combo->count() > 0 ? 0 : -1);
    m_combo->setEditText(m_combo->count() > 0 ? m_combo->itemText(0) : QString());
    m_typeLabel->setBuddy(m_combo);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    connect(m_ok, &QPushButton::clicked, this, &frmport::Command1_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmport::Command2_Click);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_typeLabel);
    typeRow->addWidget(m_combo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addLayout(typeRow);
    layout->addLayout(buttons);

    // Tab order: Frm1, Comm 1, Comm 2, Ok, Cancel, Comm 3, Comm 4, Auto, Label1, Combo1.
    m_tabOrder = {m_options[0], m_options[1], m_ok,         m_cancel,
                  m_options[2], m_options[3], m_options[4], m_combo};
    for (size_t i = 0; i + 1 < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder[i], m_tabOrder[i + 1]);

    // "Comm 1" is the first control that takes the focus, and an option button that takes the
    // focus becomes selected.
    m_options[0]->setChecked(true);
    m_options[0]->setFocus(Qt::OtherFocusReason);
}

bool frmport::focusNextPrevChild(bool next) {
    // Qt's own Tab skips the unchecked buttons of an option group; here every option is a stop of
    // its own, so Tab can reach (and so select) each of them in the form's order.
    const QWidget* focused = QApplication::focusWidget();
    const int count = static_cast<int>(m_tabOrder.size());
    for (int i = 0; i < count; ++i) {
        QWidget* control = m_tabOrder[i];
        if (focused != control && !control->isAncestorOf(focused))
            continue;
        QWidget* target = m_tabOrder[(i + (next ? 1 : count - 1)) % count];
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

bool frmport::eventFilter(QObject* watched, QEvent* event) {
    // An option button that takes the focus (Tab, Shift+Tab, a click) becomes selected; the window
    // merely getting active again gives the focus back without choosing anything new.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        for (int k = 0; k < 5; ++k) {
            if (watched == m_options[k])
                m_options[k]->setChecked(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmport::Command1_Click() {
    PortDialogChoice choice;
    choice.typeRow = recorderTypeRow(m_combo->currentText());
    for (int k = 0; k < 5; ++k) {
        if (m_options[k]->isChecked())
            choice.port = k;
    }
    m_choice = choice;
    accept();
}

void frmport::Command2_Click() {
    reject();
}

void frmport::reject() {
    m_choice.reset();
    QDialog::reject();
}

} // namespace korvalo
