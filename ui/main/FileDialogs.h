#pragma once

#include <QString>
#include <QStringList>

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
