/*
 * Asks the user for a file to open or save through Qt's dialog, and lets another implementation
 * take its place. Callers go through `fileDialogs()`, which looks at the installed pointer on each
 * call and otherwise uses one static Qt version. Both Qt dialogs pass through `DatumInTaal::zetOp`
 * before they are shown, which puts a delegate on their date column.
 */
#include "ui/main/FileDialogs.h"

#include "ui/main/Hoofdscherm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QTreeView>

namespace {

// The extension of a file type "name (*.ext)".
QString extensieVan(const QString& type) {
    // The capture stops at a space or bracket: "name (*.a *.b)" gives "a". A type without such a
    // pattern gives an empty string.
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
        DatumInTaal::zetOp(dialog);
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
        DatumInTaal::zetOp(dialog);
        if (!types.isEmpty()) {
            // The signal is connected further down, so the suffix of the preselected type is set
            // by hand here.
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

// The column of the file model that holds the modification time.
constexpr int kDatumKolom = 3;

// Formats the time from the file model itself, not its display text. An index of another model,
// such as a proxy, or of another column keeps its display text.
QString DatumInTaal::tekst(const QModelIndex& index) const {
    const auto* model = qobject_cast<const QFileSystemModel*>(index.model());
    if (index.column() != kDatumKolom || !model) return index.data().toString();
    return QLocale().toString(model->lastModified(index), QLocale::ShortFormat);
}

void DatumInTaal::zetOp(QFileDialog& dialog) {
    // A dialog without a tree view of this name is left as it is.
    if (auto* lijst = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // The view does not take ownership of a delegate; as its child, the delegate is deleted
        // with it.
        lijst->setItemDelegateForColumn(kDatumKolom, new DatumInTaal(lijst));
        // Wide enough for the date and time of the language, which is not the width Qt chose.
        lijst->header()->setSectionResizeMode(kDatumKolom, QHeaderView::ResizeToContents);
    }
}

void DatumInTaal::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base class fills in the model's own text, so the replacement must come after it.
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == kDatumKolom) option->text = tekst(index);
}

FileDialogs& fileDialogs() {
    static QtFileDialogs qt;
    return installed() ? *installed() : qt;
}

// Null brings the Qt dialogs back. Only the pointer is kept, so the caller must keep the object
// alive while it is installed.
void setFileDialogs(FileDialogs* dialogs) { installed() = dialogs; }
