#pragma once

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QFileDialog;

// The file dialogs of the main window's open and save commands. The program shows QFileDialog; tests
// install a recorder that answers from a script.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The file to open ("" when cancelled). `filter` is one file type, "name (*.a *.b)"; `folder` the
    // folder to start in ("" or a missing folder: the dialog's own).
    virtual QString openFile(const QString& title, const QString& filter, const QString& folder) = 0;
    // The file to write ("" when cancelled). `types` are the file types in their order, the first one
    // chosen; `name` is the proposed file name ("" for none).
    virtual QString saveFile(const QString& title, const QStringList& types, const QString& folder,
                             const QString& name) = 0;
};

// The dialogs in use: the installed ones, else QFileDialog over the main window.
FileDialogs& fileDialogs();
void setFileDialogs(FileDialogs* dialogs);

// The date column of a file dialog's list in the default locale (the interface language): Qt's own
// file model writes it in the system's, whatever the program's language.
class DatumInTaal : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The text the list shows for `index`.
    QString tekst(const QModelIndex& index) const;
    // Puts the delegate on the date column of the dialog's detail list.
    static void zetOp(QFileDialog& dialog);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
