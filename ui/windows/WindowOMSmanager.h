#pragma once

#include "import/OmschrijvingKolommen.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class OmschrijvingModel;
class QLabel;
class QPushButton;
class QTableView;
namespace Ui {
class WindowOMSmanager;
}

// The description and reference columns of the running import's layout (sGegevens), one row each
// with a use box, a low-priority box and a reference box, and the column's text in the first input
// line. OK writes the choices into sGegevens; the close box leaves it as it was.
class WindowOMSmanager : public QDialog {
    Q_OBJECT
public:
    // The open window, or a new one filled from sGegevens and the first input line.
    static WindowOMSmanager* ImplicitInstance();
    // What the import engine shows: the window, modal and without a parent, until it closes.
    static void Toon();
    ~WindowOMSmanager() override;

    QTableView* LBomschOPTIES() const;
    QPushButton* PBOK() const;
    QLabel* LBuitleg() const;
    const std::vector<Conversie::OmschrijvingRij>& rijen() const { return rijen_; }

    // After a box of a row changed: the boxes brought into line.
    void LBomschOPTIES_CellAction(int row, int column);

public slots:
    void PBOK_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowOMSmanager();
    void Event_Opening();
    void SHOWROW();

    std::unique_ptr<Ui::WindowOMSmanager> ui;
    std::vector<Conversie::OmschrijvingRij> rijen_;
    OmschrijvingModel* model_ = nullptr;
};
