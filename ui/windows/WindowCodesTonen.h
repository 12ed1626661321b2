#pragma once

#include "ui/windows/WindowSupport.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class TekstTabelModel;
namespace Ui {
class WindowCodesTonen;
}

// The active bank definitions, one row each with its recognition rule and bank name; the context menu
// deletes the definition of the row under the pointer from the active table, without a question.
class WindowCodesTonen : public windows::OpenOnFirstShow<QDialog> {
    Q_OBJECT
public:
    static WindowCodesTonen* ImplicitInstance();
    ~WindowCodesTonen() override;

    QTableView* LBcodes() const;
    QPushButton* PBOK() const;
    TekstTabelModel* model() const { return model_; }
    int iSelRow = -1;

    // Rebuilds the list from the active table: list row r shows active row r + 1.
    void Showcodes();
    // The context menu at a point of the list's viewport: its one item, and the row under the point
    // remembered (-1 when there is none).
    bool LBcodes_ConstructContextualMenu(QMenu* menu, const QPoint& punt);
    // The choice of an item (nullptr: the menu was dismissed).
    bool LBcodes_ContextualMenuAction(QAction* item);

public slots:
    void PBOK_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowCodesTonen();
    void Event_Open() override;
    void contextMenu(const QPoint& punt);

    std::unique_ptr<Ui::WindowCodesTonen> ui;
    TekstTabelModel* model_ = nullptr;
};
