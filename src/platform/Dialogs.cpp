/*
 * Implements the Dialogs interface with Qt's modal dialogs and hands out one shared instance of
 * it. Opening and saving both go through run(), which differs only in the dialog's modes; the
 * other methods call Qt's ready-made static functions.
 */
#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace korvalo {

namespace {

class DesktopDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override {
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
    }

    bool question(QWidget* parent, const QString& text, const QString& title) override {
        // No is the default button, so pressing Enter does not confirm by accident.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }

    FileChoice openFile(QWidget* parent, const QString& title, const QStringList& filters,
                        int filterIndex) override {
        return run(parent, title, filters, filterIndex, QFileDialog::AcceptOpen);
    }

    FileChoice saveFile(QWidget* parent, const QString& title, const QStringList& filters,
                        int filterIndex) override {
        return run(parent, title, filters, filterIndex, QFileDialog::AcceptSave);
    }

    QString chooseFolder(QWidget* parent, const QString& title,
                         const QString& startFolder) override {
        return QFileDialog::getExistingDirectory(parent, title, startFolder);
    }

    std::optional<QString> askLine(QWidget* parent, const QString& label,
                                   const QString& title) override {
        // ok tells an empty line that was accepted from a cancelled dialog, as the text is empty
        // in both cases.
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

private:
    static FileChoice run(QWidget* parent, const QString& title, const QStringList& filters,
                          int filterIndex, QFileDialog::AcceptMode mode) {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(mode);
        // Saving must accept a name that does not exist yet.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        // The overwrite question belongs to the commands, which ask it in their own words.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilters(filters);
        // The preset counts from 1, so 2 selects filters[1]; a value outside the list, such as 0,
        // leaves the dialog's own selection.
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters[filterIndex - 1]);
        FileChoice choice;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return choice;
        choice.path = dialog.selectedFiles().first();
        // indexOf() gives -1 for a filter not in the list, which becomes 0 here and is then raised
        // to 1, so callers get an index of at least 1.
        choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        if (choice.filterIndex < 1)
            choice.filterIndex = 1;
        return choice;
    }
};

} // namespace

Dialogs& desktopDialogs() {
    // Built on the first call and kept until the program exits, so callers may hold the reference.
    static DesktopDialogs desktop;
    return desktop;
}

QString applicationTitle() {
    return QStringLiteral("Korvalo");
}

} // namespace korvalo
