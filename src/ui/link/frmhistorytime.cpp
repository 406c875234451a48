/*
 * Lets the user pick a contiguous run of recorded segments before a download. The constructor
 * copies User.SegmentList into two boxes, so the list has to be filled before the dialog is built.
 * Ok checks the order and stores the two row numbers, which the caller reads through choice()
 * after the dialog closes; an empty choice ends the read without a download.
 */
#include "ui/link/frmhistorytime.h"

#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/shell/AppServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace korvalo {

// Keeps a reference to services, which must outlive the dialog.
frmhistorytime::frmhistorytime(const AppServices& services, const QString& promptText,
                               QWidget* parent)
    : QDialog(parent), PromptText(promptText), m_services(services) {
    setObjectName(QStringLiteral("frmhistorytime"));
    setWindowTitle(QStringLiteral("Read Data Segment"));
    setModal(true);

    m_prompt = new QPlainTextEdit(this);
    m_prompt->setObjectName(QStringLiteral("Text1"));
    m_prompt->setReadOnly(true);
    m_prompt->setPlainText(PromptText);
    m_prompt->setFixedHeight(m_prompt->fontMetrics().lineSpacing() * 4 + 12);

    auto* grid = new QGridLayout;
    const QString captions[2] = {QStringLiteral("Start Time"), QStringLiteral("End Time")};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        m_combos[i] = new QComboBox(this);
        m_combos[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
        m_combos[i]->setMinimumContentsLength(19);
        // Rows are added in list order, unsorted and unfiltered, so a row number is also the
        // segment's position in SegmentList. Command1_Click relies on this.
        for (const auto& segment : user().SegmentList)
            m_combos[i]->addItem(segment[i]);
        label->setBuddy(m_combos[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_combos[i], i, 1);
    }
    // Preselects the whole recording: with 3 segments the boxes start at rows 0 and 2, which the
    // caller counts as 2 - 0 + 1 = 3 steps.
    m_combos[0]->setCurrentIndex(0);
    m_combos[1]->setCurrentIndex(m_combos[1]->count() - 1);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    connect(m_ok, &QPushButton::clicked, this, &frmhistorytime::Command1_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmhistorytime::Command2_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());
}

void frmhistorytime::Command1_Click() {
    const int from = m_combos[0]->currentIndex();
    const int to = m_combos[1]->currentIndex();
    // Equal rows pass and mean a single segment. A reversed range leaves the dialog open with
    // m_choice untouched.
    if (to < from) {
        m_services.dialogs->message(this, QStringLiteral("Start Time>End Time"),
                                    applicationTitle());
        return;
    }
    m_choice = SegmentChoice{from, to};
    accept();
}

void frmhistorytime::Command2_Click() {
    m_choice.reset();
    reject();
}

} // namespace korvalo
