#pragma once

#include "core/Dataset.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class PickListModel;
class QPushButton;
class QTableView;
namespace Ui {
class WindowSelectGeneral;
}

// The pick list: the table of dsSelectie under a light-blue filter row, sortable by its headings.
// Opening sets sSelectieResultaat to "**ANUL**"; OK hands back the first column of the selected row
// (the first filter text for the filter row, empty without a selection) and accepts the dialog;
// cancel and the close box leave "**ANUL**".
class WindowSelectGeneral : public QDialog {
    Q_OBJECT
public:
    static WindowSelectGeneral* ImplicitInstance();
    // One whole exchange over `tabel`: the answer on OK, nothing when the pick was cancelled.
    static std::optional<QString> kies(std::shared_ptr<Dataset> tabel);

    ~WindowSelectGeneral() override;

    QTableView* LBselectGeneral() const;
    QPushButton* PBok() const;
    QPushButton* PBannuleren() const;
    PickListModel* model() const { return model_; }

public slots:
    void PBok_Action();
    void PBannuleren_Action();
    void LBselectGeneral_HeaderPressed(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowSelectGeneral();
    void Event_Open();
    void showSortIndicator();

    std::unique_ptr<Ui::WindowSelectGeneral> ui;
    std::shared_ptr<const Dataset> DataINset;
    PickListModel* model_ = nullptr;
    QString antwoord_;
};
