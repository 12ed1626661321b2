#pragma once

#include "ui/windows/WindowSupport.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TekstTabelModel;
namespace Ui {
class WindowAccNoTranformatie;
}

// The account-number transformation table: lists, adds or replaces and deletes its rows, each change
// saved at once, and switches the transformation (TRANSFORM) on or off in the settings held in memory.
class WindowAccNoTranformatie : public windows::OpenOnFirstShow<QDialog> {
    Q_OBJECT
public:
    static WindowAccNoTranformatie* ImplicitInstance();
    ~WindowAccNoTranformatie() override;

    QTableView* LBrekeningen() const;
    QLabel* LBoud() const;
    QLabel* LBnieuw() const;
    QLineEdit* TFoud() const;
    QLineEdit* TFnieuw() const;
    QPushButton* PBgenereerFictief() const;
    QPushButton* PBtoevoegen() const;
    QPushButton* PBok() const;
    QCheckBox* CBibanTranformatieAANuit() const;
    QGroupBox* GPuitleg() const;
    QLabel* LBuitleg() const;
    TekstTabelModel* model() const { return model_; }
    int iSelRow = 0;

    // The context menu at a point of the list's viewport: its one item, and the row under the point
    // remembered (-1 when there is none).
    void LBrekeningen_ConstructContextualMenu(QMenu* menu, const QPoint& punt);
    // The choice of an item (nullptr: the menu was dismissed); false when the remembered row is
    // no row of the list or the database could not be reached.
    bool LBrekeningen_ContextualMenuAction(QAction* item);

public slots:
    void LBrekeningen_CellClick(const QModelIndex& index);
    void LBrekeningen_DoubleClick();
    void PBgenereerFictief_Action();
    void PBtoevoegen_Action();
    void PBok_Action();
    void CBibanTranformatieAANuit_Action(bool aan);
    void Tonen();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowAccNoTranformatie();
    void Event_Open() override;
    void contextMenu(const QPoint& punt);

    std::unique_ptr<Ui::WindowAccNoTranformatie> ui;
    TekstTabelModel* model_ = nullptr;
};
