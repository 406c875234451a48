/*
 * Builds the print settings dialog and carries its answers into the shared user record. The
 * constructor creates the controls, resets the copy count and fills the channel boxes from the
 * current dataset; Ok then checks the input and writes the copy count, form flags and channel
 * choices together. The callers learn the outcome from the record and not from the dialog's
 * result: a copy count of 0 means nothing was confirmed. Printer setup goes straight to the shared
 * printer service, apart from the record.
 */
#include "ui/print/Frmprint.h"

#include "core/analysis/Fahrenheit.h"
#include "core/print/CopyCount.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/print/PrinterChoice.h"
#include "ui/shell/AppServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvalo {

namespace {
// Suggestions for the editable copies box. Other counts can be typed, so Ok reads the box's text
// and not its list index.
const char* const kCopyItems[] = {"1", "2", "3",  "4",  "5",  "6",  "7",
                                  "8", "9", "10", "20", "30", "50", "100"};
} // namespace

Frmprint::Frmprint(const AppServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("Frmprint"));
    setWindowTitle(QStringLiteral("Print Set"));
    setModal(true);

    m_frm1 = new QGroupBox(this);
    m_frm1->setObjectName(QStringLiteral("Frm1"));
    auto* optionLayout = new QVBoxLayout(m_frm1);
    const char* const optionCaptions[] = {"Print Sheet", "Print Graph", "Print Analysis",
                                          "Print Release Report"};
    // The captions and m_options must keep the same order and length, because Ok and the commands
    // behind it know the forms by index: 1 is graph, 2 analysis, 3 release report.
    for (int i = 0; i < int(m_options.size()); ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(optionCaptions[i]), m_frm1);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        optionLayout->addWidget(option);
        m_options[size_t(i)] = option;
    }

    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* checkLayout = new QVBoxLayout(m_frame1);
    // Boxes are numbered from 1 and slot 0 stays null, so loops over m_checks start at 1. The
    // array has five slots, which limits kUsedChannels to 4.
    for (int c = 1; c <= kUsedChannels; ++c) {
        auto* box = new QCheckBox(QStringLiteral("Channel %1").arg(c), m_frame1);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(c));
        checkLayout->addWidget(box);
        m_checks[size_t(c)] = box;
    }

    m_label1 = new QLabel(QStringLiteral("Pages"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    // A typed count such as 25 stays in the edit field without being added to the list.
    m_combo->setInsertPolicy(QComboBox::NoInsert);

    m_cmd3 = new QPushButton(QStringLiteral("Printer Set"), this);
    m_cmd3->setObjectName(QStringLiteral("Cmd3"));
    m_cmd1 = new QPushButton(QStringLiteral("Ok"), this);
    m_cmd1->setObjectName(QStringLiteral("Cmd1"));
    m_cmd1->setDefault(true);
    m_cmd2 = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmd2->setObjectName(QStringLiteral("Cmd2"));

    auto* copies = new QHBoxLayout;
    copies->addWidget(m_label1);
    copies->addWidget(m_combo, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_cmd1);
    buttons->addWidget(m_cmd2);
    buttons->addStretch(1);
    buttons->addWidget(m_cmd3);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_frm1, 0, 0);
    grid->addWidget(m_frame1, 1, 0);
    grid->addLayout(copies, 2, 0);
    grid->addLayout(buttons, 0, 1, 3, 1);

    connect(m_cmd1, &QPushButton::clicked, this, &Frmprint::Cmd1_Click);
    connect(m_cmd2, &QPushButton::clicked, this, &Frmprint::reject);
    connect(m_cmd3, &QPushButton::clicked, this, &Frmprint::Cmd3_Click);

    // Load step: nothing is confirmed until Ok.
    UserRecord& u = user();
    // Clears the count left by an earlier print, which would otherwise make an unconfirmed dialog
    // look confirmed.
    u.PrintCopies = 0;
    for (const char* item : kCopyItems)
        m_combo->addItem(QString::fromLatin1(item));
    m_combo->setCurrentIndex(0);
    m_combo->setEditText(QStringLiteral("1"));
    // The record counts channels from 0 and the boxes from 1. With ChannelCount 2, i = 0 and 1
    // enable and tick boxes 1 and 2, while the remaining boxes are disabled, cleared and left
    // without text.
    for (int i = 0; i < kUsedChannels; ++i) {
        QCheckBox* box = m_checks[size_t(i + 1)];
        const bool present = i < u.ChannelCount;
        box->setEnabled(present);
        box->setChecked(present);
        // The unit is looked up before the channel's presence is considered, so ChannelInfo needs
        // an entry for each i below kUsedChannels.
        const QString unit = analysis::showsFahrenheit(u, i) ? analysis::fahrenheitUnit()
                                                             : u.ChannelInfo[size_t(i)].Unit;
        box->setText(present ? u.ChannelInfo[size_t(i)].Name + QLatin1Char('(') + unit +
                                   QLatin1Char(')')
                             : QString());
    }
    m_options[0]->setChecked(true);
    for (size_t i = 1; i < m_options.size(); ++i)
        m_options[i]->setChecked(false);
    // Acts on the shared printer as soon as the dialog opens, ahead of any choice under "Printer
    // Set"; Cancel does not undo it.
    m_services.printer->setPaperA4();
}

// Both checks come before the first write, so a refused answer leaves the record untouched and the
// dialog open. A channel is required for all four forms, the sheet included; a dataset without
// channels has its boxes disabled and cannot be confirmed by the user.
void Frmprint::Cmd1_Click() {
    bool anyChannel = false;
    for (int c = 1; c <= kUsedChannels; ++c)
        anyChannel = anyChannel || m_checks[size_t(c)]->isChecked();
    if (!anyChannel) {
        m_services.dialogs->message(this, QStringLiteral("Please Select Channel"),
                                    applicationTitle());
        return;
    }
    const std::optional<int16_t> copies = print::copyCountFromText(m_combo->currentText());
    if (!copies) {
        // A count beyond the setting's range would wrap around; ask for a sensible one instead.
        m_services.dialogs->message(this,
                                    QStringLiteral("Please enter a number of copies up to 32767"),
                                    applicationTitle());
        return;
    }
    UserRecord& u = user();
    u.PrintCopies = *copies;
    // The sheet has no flag of its own: it is chosen when these three are all kFalse. The radio
    // buttons share one parent and so exclude each other, which keeps more than one flag from
    // being set.
    u.PrintGraph = m_options[1]->isChecked() ? kTrue : kFalse;
    u.PrintAnalysis = m_options[2]->isChecked() ? kTrue : kFalse;
    u.PrintRelease = m_options[3]->isChecked() ? kTrue : kFalse;
    // PrintChannel is indexed from 1 like the boxes; its slot 0 is not written.
    for (int c = 1; c <= kUsedChannels; ++c)
        u.PrintChannel[size_t(c)] = m_checks[size_t(c)]->isChecked() ? 1 : 0;
    accept();
}

// Only a failed setup is reported; with any other result the user simply returns to the dialog,
// whose settings are unchanged.
void Frmprint::Cmd3_Click() {
    if (m_services.printer->setup(this) == PrinterChoice::SetupResult::Failed)
        m_services.dialogs->message(this, QStringLiteral("Default Printer Error"),
                                    applicationTitle());
}

// The count is cleared before the dialog closes, so the caller finds 0 when exec() returns.
void Frmprint::reject() {
    user().PrintCopies = 0;
    QDialog::reject();
}

} // namespace korvalo
