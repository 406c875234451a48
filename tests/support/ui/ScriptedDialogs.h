#pragma once

#include "platform/Dialogs.h"
#include "ui/shell/AppServices.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace korvalo::test {

// Dialogs that answer from a script and record what was shown; services() hands them to the
// windows. A question or file dialog with no scripted answer fails the test and answers No /
// cancels.
class ScriptedDialogs : public Dialogs {
public:
    // The desktop's services with these dialogs.
    AppServices services();

    struct Shown {
        QString kind; // "message", "question", "open", "save", "folder", "line"
        QString text; // message or question text, or dialog title
        QString title;
    };

    std::deque<bool> answers;                 // for question()
    std::deque<FileChoice> files;             // for openFile() and saveFile()
    std::deque<QString> folders;              // for chooseFolder(); an empty one cancels
    std::deque<std::optional<QString>> lines; // for askLine(); nullopt cancels
    // Called with each folder chooseFolder() answers, before the caller sees it.
    std::function<void(const QString& folder)> folderChosen;
    std::vector<Shown> shown;

    // The texts of the messages shown, in order.
    QStringList messages() const;

    void message(QWidget* parent, const QString& text, const QString& title) override;
    bool question(QWidget* parent, const QString& text, const QString& title) override;
    FileChoice openFile(QWidget* parent, const QString& title, const QStringList& filters,
                        int filterIndex) override;
    FileChoice saveFile(QWidget* parent, const QString& title, const QStringList& filters,
                        int filterIndex) override;
    QString chooseFolder(QWidget* parent, const QString& title,
                         const QString& startFolder) override;
    std::optional<QString> askLine(QWidget* parent, const QString& label,
                                   const QString& title) override;

    // What the last file dialog was given.
    QStringList lastFilters;
    int lastFilterIndex = 0;
};

} // namespace korvalo::test
