#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace korvalo {

// Message boxes, questions and file dialogs, behind one
// interface so window tests can answer them. Everything else uses Qt directly.
class Dialogs {
public:
    struct FileChoice {
        QString path;        // empty when the operator cancelled
        int filterIndex = 1; // 1-based entry of the filter list that was chosen
    };

    virtual ~Dialogs() = default;

    // A modal message with an OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
    // A modal question with Yes and No; true for Yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& title) = 0;
    // File dialogs. filters are Qt name filters ("*.vrd"), filterIndex the 1-based preset.
    virtual FileChoice openFile(QWidget* parent, const QString& title, const QStringList& filters,
                                int filterIndex) = 0;
    virtual FileChoice saveFile(QWidget* parent, const QString& title, const QStringList& filters,
                                int filterIndex) = 0;
    // A folder dialog starting in startFolder; an empty path when the operator cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title,
                                 const QString& startFolder) = 0;
    // A modal one-line text entry under label, with OK and Cancel; nullopt when cancelled.
    virtual std::optional<QString> askLine(QWidget* parent, const QString& label,
                                           const QString& title) = 0;
};

// The desktop's message boxes and file dialogs. Windows reach dialogs through their
// AppServices, which a test fills with its own.
Dialogs& desktopDialogs();

// The application's title, used by message boxes that name no other.
QString applicationTitle();

} // namespace korvalo
