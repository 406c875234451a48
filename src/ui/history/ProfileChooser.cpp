/*
 * Offers the profiles of a file in a combo box, with Custom as the last entry, and tells which one
 * is selected. load reads the file and rebuilds the box, and named() turns the current item's data
 * back into a profile of m_file. Box and m_file must therefore change together, as they do in
 * load.
 */
#include "ui/history/ProfileChooser.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace korvalo {

using namespace analysis;

namespace {

// The box's item data for Custom; the others hold their index in the file.
constexpr int kCustomItem = -1;

} // namespace

ProfileChooser::ProfileChooser(QWidget* parent) : QWidget(parent) {
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("cboProfile"));
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_box->setToolTip(
        tr("The alarm profile the dataset is judged by; Custom: the limits typed in the grid"));
    auto* label = new QLabel(tr("&Profile:"), this);
    label->setBuddy(m_box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_box);
    connect(m_box, &QComboBox::currentIndexChanged, this, &ProfileChooser::chosen);
    load(QString(), QString(), QString());
}

void ProfileChooser::load(const QString& path, const QString& type, const QString& title) {
    m_file = ProfileFile{};
    if (!path.isEmpty()) {
        if (QFileInfo(path).isFile())
            m_file = readProfileFile(path);
        else
            m_file.error = QStringLiteral("%1: no such file").arg(path);
        // A failed read leaves no profiles behind, so only Custom is offered while the error stays
        // in m_file.
        if (!m_file.ok())
            m_file.profiles.clear();
    }
    const AlarmProfile* bound = m_file.ok() ? m_file.boundTo(type, title) : nullptr;
    // Refilling the box would otherwise emit chosen several times with the list half built. No
    // signal follows the load either, so a caller has to ask named() afterwards.
    const QSignalBlocker block(m_box);
    m_box->clear();
    // The bound profile goes first but keeps its file index as item data. With three profiles and
    // the second bound, the items carry 1, 0, 2 and -1.
    if (bound)
        m_box->addItem(tr("%1 (bound)").arg(bound->name), int(bound - m_file.profiles.data()));
    for (size_t i = 0; i < m_file.profiles.size(); ++i)
        if (&m_file.profiles[i] != bound)
            m_box->addItem(m_file.profiles[i].name, static_cast<int>(i));
    m_box->addItem(customProfileName(), kCustomItem);
    m_box->setCurrentIndex(bound ? 0 : m_box->count() - 1);
    m_box->setEnabled(m_box->count() > 1);
}

// Null stands for Custom, whose -1 fails the range check. The pointer refers into m_file and is
// valid only until the next load.
const AlarmProfile* ProfileChooser::named() const {
    const int index = m_box->currentData().toInt();
    if (index < 0 || index >= static_cast<int>(m_file.profiles.size()))
        return nullptr;
    return &m_file.profiles[static_cast<size_t>(index)];
}

} // namespace korvalo
