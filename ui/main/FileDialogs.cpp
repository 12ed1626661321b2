#include "ui/main/FileDialogs.h"

#include "ui/main/Hoofdscherm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The extension of a file type "name (*.ext)".
QString extensieVan(const QString& type) {
    static const QRegularExpression patroon(QStringLiteral(R"(\(\*\.([^ )]+))"));
    return patroon.match(type).captured(1);
}

class QtFileDialogs : public FileDialogs {
public:
    QString openFile(const QString& title, const QString& filter, const QString& folder) override {
        QFileDialog dialog(Hoofdscherm::Instance(), title);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(filter);
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().constFirst();
    }

    QString saveFile(const QString& title, const QStringList& types, const QString& folder,
                     const QString& name) override {
        QFileDialog dialog(Hoofdscherm::Instance(), title);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(types);
        if (!types.isEmpty()) {
            dialog.selectNameFilter(types.constFirst());
            dialog.setDefaultSuffix(extensieVan(types.constFirst()));
        }
        // A typed name without extension gets the one of the chosen type.
        QObject::connect(&dialog, &QFileDialog::filterSelected,
                         [&dialog](const QString& type) { dialog.setDefaultSuffix(extensieVan(type)); });
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
        if (!name.isEmpty()) dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().constFirst();
    }
};

FileDialogs*& installed() {
    static FileDialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

FileDialogs& fileDialogs() {
    static QtFileDialogs qt;
    return installed() ? *installed() : qt;
}

void setFileDialogs(FileDialogs* dialogs) { installed() = dialogs; }
