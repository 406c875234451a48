/*
 * Sets up a historical window for a test case. SetUp() resets the user record and display
 * settings, load() fills the dataset and then builds and shows the window over it, and the lookup
 * helpers find its controls by object name. The lookups go through m_window, which is null until
 * load() has run, so load() must come first.
 */
#pragma once

#include "support/core/HistoryDataset.h"
#include "support/ui/ScriptedDialogs.h"

#include "core/state/UserTypes.h"
#include "ui/history/frmdisplay.h"

#include <QLabel>
#include <QSlider>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace korvalo::test {

// A historical window over a dataset the case fills; dialogs answered by script.
class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        startupDisplaySettings();
    }

    frmdisplay& load(int count, int channels, const std::function<float(int, int)>& value = {}) {
        fillDataset(count, channels, 60, value);
        m_window = std::make_unique<frmdisplay>(m_services);
        m_window->resize(m_window->minimumSize());
        m_window->show();
        return *m_window;
    }

    template <typename T = QLabel> T* control(const QString& name) const {
        T* found = m_window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
    QString labelText(const QString& name) const {
        QLabel* label = control(name);
        return label ? label->text() : QString();
    }
    QString scaleText(int index) const {
        return labelText(QStringLiteral("Label4(%1)").arg(index));
    }

    // Keep this order: m_services is initialised from m_dialogs, and m_window is destroyed before
    // both.
    ScriptedDialogs m_dialogs;
    AppServices m_services = m_dialogs.services();
    std::unique_ptr<frmdisplay> m_window;
};

} // namespace korvalo::test
