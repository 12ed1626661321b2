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
class WindowBankrekeningenTonen;
}

// The stored bank accounts, one row each with balance, currency and first and last date; the context
// menu deletes the account of the row under the pointer, without a question.
class WindowBankrekeningenTonen : public windows::OpenOnFirstShow<QDialog> {
    Q_OBJECT
public:
    static WindowBankrekeningenTonen* ImplicitInstance();
    ~WindowBankrekeningenTonen() override;

    QTableView* LBbankaccounts() const;
    QPushButton* PBOK() const;
    TekstTabelModel* model() const { return model_; }
    int iSelRow = -1;

    // Rebuilds the list from one read of the stored accounts.
    void Showrekeningen();
    // The context menu at a point of the list's viewport: its one item, and the row under the point
    // remembered (-1 when there is none).
    bool LBbankaccounts_ConstructContextualMenu(QMenu* menu, const QPoint& punt);
    // The choice of an item (nullptr: the menu was dismissed).
    bool LBbankaccounts_ContextualMenuAction(QAction* item);

public slots:
    void PBOK_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowBankrekeningenTonen();
    void Event_Open() override;
    void contextMenu(const QPoint& punt);

    std::unique_ptr<Ui::WindowBankrekeningenTonen> ui;
    TekstTabelModel* model_ = nullptr;
};
