#pragma once

#include "import/TransactieOverzicht.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TransactieModel;
namespace Ui {
class WindowSHOWtransactions;
}

// The imported transactions for review: sorted by booking date in nine columns, with their sum and
// count. A double click edits a date, name, counter-account or description; the context menu copies
// and runs the table-wide edits. Every change is in the table at once; OK carries a changed sum into
// dTotaal and the main window's closing balance, the close box only closes.
class WindowSHOWtransactions : public QDialog {
    Q_OBJECT
public:
    static WindowSHOWtransactions* ImplicitInstance();
    ~WindowSHOWtransactions() override;

    // The main window's balance fields: the opening balance is read, the closing balance written.
    void zetSaldoVelden(QLineEdit* beginsaldo, QLineEdit* eindsaldo);

    // The input dialogs the window asks in (the text and the date input windows): prompt and start
    // value in, the confirmed answer out.
    using Vraag = std::function<std::optional<QString>(const QString& prompt, const QString& waarde)>;
    Vraag vraagTekst;
    Vraag vraagDatum;

    QTableView* LBtransacties() const;
    QLabel* LBsom() const;
    QLabel* LBaantal() const;
    QPushButton* PBOK() const;
    TransactieModel* model() const { return model_; }

    // The signed sum of the listed amounts as the last listing computed it.
    double dTRANEDITmutatie = 0;

    // Rebuilds the list from the table: sorted, empty value dates filled, sum and count renewed.
    void ToonTransacties();
    void ToonTotalen();

    // The context menu for a point of the list's viewport, and the choice of one of its items.
    bool LBtransacties_ConstructContextualMenu(QMenu* menu, const QPoint& punt);
    bool LBtransacties_ContextualMenuAction(QAction* item);
    bool LBtransacties_CellClick(int rij, int kolom);
    void LBtransacties_DoubleClick(const QModelIndex& cel);

    // The table-wide edits of the context menu.
    void CorrigeerKosten(int modus);
    void RemoveOpOmschrijving(int modus);
    void BedragenAanpassen(int modus);
    void ChangeBankAccNumber();
    void SwapDATES();
    void IBANnrUITomschrijving();
    void ConvertCurrency();

public slots:
    void PBOK_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WindowSHOWtransactions();
    void Event_Open();
    void contextMenu(const QPoint& punt);
    void zetKolomBreedtes();
    void kopieer(const std::optional<QString>& tekst);
    // Writes a computed closing balance into the main window's field, or shows why there is none.
    void schrijfEindsaldo(const Conversie::Eindsaldo& eind);

    std::unique_ptr<Ui::WindowSHOWtransactions> ui;
    TransactieModel* model_ = nullptr;
    QPointer<QLineEdit> beginsaldo_;
    QPointer<QLineEdit> eindsaldo_;
    std::optional<qint64> somCenten_ = 0;
    bool geopend_ = false;
};
