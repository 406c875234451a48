/*
 * Plays the user at the dialogs, so that windows under test run without anybody clicking. Each
 * call is first logged in shown; calls that need an answer then take the front entry of the queue
 * for their kind and remove it, so a script is used up in the order in which the dialogs appear.
 * The open and save dialogs draw on one queue, and their choices must be listed in the order of
 * the calls across both.
 */
#include "support/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace korvalo::test {

// Only the dialogs are replaced; the rest stays as AppServices sets it up by default. The result
// points at this object, which must outlive the windows using it.
AppServices ScriptedDialogs::services() {
    AppServices services;
    services.dialogs = this;
    return services;
}

QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == QLatin1String("message"))
            texts.append(s.text);
    return texts;
}

void ScriptedDialogs::message(QWidget*, const QString& text, const QString& title) {
    shown.push_back({QStringLiteral("message"), text, title});
}

bool ScriptedDialogs::question(QWidget*, const QString& text, const QString& title) {
    shown.push_back({QStringLiteral("question"), text, title});
    if (answers.empty()) {
        // ADD_FAILURE marks the test failed but does not leave the function, so the return below
        // is still needed to keep front() off an empty deque.
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

Dialogs::FileChoice ScriptedDialogs::openFile(QWidget*, const QString& title,
                                              const QStringList& filters, int filterIndex) {
    shown.push_back({QStringLiteral("open"), title, title});
    lastFilters = filters;
    lastFilterIndex = filterIndex;
    if (files.empty()) {
        ADD_FAILURE() << "unexpected open dialog: " << title.toStdString();
        return {};
    }
    FileChoice choice = files.front();
    files.pop_front();
    return choice;
}

Dialogs::FileChoice ScriptedDialogs::saveFile(QWidget*, const QString& title,
                                              const QStringList& filters, int filterIndex) {
    shown.push_back({QStringLiteral("save"), title, title});
    lastFilters = filters;
    lastFilterIndex = filterIndex;
    if (files.empty()) {
        ADD_FAILURE() << "unexpected save dialog: " << title.toStdString();
        return {};
    }
    FileChoice choice = files.front();
    files.pop_front();
    return choice;
}

QString ScriptedDialogs::chooseFolder(QWidget*, const QString& title, const QString&) {
    shown.push_back({QStringLiteral("folder"), title, title});
    if (folders.empty()) {
        ADD_FAILURE() << "unexpected folder dialog: " << title.toStdString();
        return {};
    }
    QString folder = folders.front();
    folders.pop_front();
    // Runs after the pop, so the callback may itself change the queue. It is also called for the
    // empty folder that stands for cancel.
    if (folderChosen)
        folderChosen(folder);
    return folder;
}

std::optional<QString> ScriptedDialogs::askLine(QWidget*, const QString& label,
                                                const QString& title) {
    shown.push_back({QStringLiteral("line"), label, title});
    if (lines.empty()) {
        ADD_FAILURE() << "unexpected text entry: " << label.toStdString();
        return std::nullopt;
    }
    // The answer is copied out before pop_front destroys the entry. An empty string is a real
    // answer and comes back as such; only nullopt cancels.
    const bool cancelled = !lines.front().has_value();
    const QString answer = cancelled ? QString() : *lines.front();
    lines.pop_front();
    if (cancelled)
        return std::nullopt;
    return answer;
}

} // namespace korvalo::test
