#pragma once

// Answers the modal windows a print command opens, for the tests of the Print View and Print
// commands.

#include "ui/print/Frmprint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace korvalo::test {

// Answers the modal windows a command opens, one step per window, in order.
class ModalScript {
public:
    using Step = std::function<void(QWidget&)>;

    explicit ModalScript(std::deque<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    int stepsLeft() const { return int(m_steps.size()); }
    QStringList seen;

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        seen << modal->objectName();
        if (m_steps.empty()) {
            // A window nobody answers would wait forever; close it and fail instead.
            ADD_FAILURE() << "unanswered window " << modal->objectName().toStdString();
            modal->close();
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(*modal);
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
    // Guarded: a later window may be built where a closed one was.
    QPointer<QWidget> m_last;
};

inline ModalScript::Step confirm(bool graph, const QString& copies) {
    return [graph, copies](QWidget& widget) {
        auto& dialog = dynamic_cast<Frmprint&>(widget);
        dialog.option(graph ? 1 : 0)->click();
        dialog.check(1)->setChecked(false); // the sheet prints every channel anyway
        dialog.copiesBox()->setEditText(copies);
        dialog.Cmd1_Click();
    };
}

} // namespace korvalo::test
