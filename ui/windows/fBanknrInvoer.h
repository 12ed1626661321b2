#pragma once

#include "ui/windows/WindowSupport.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
namespace Ui {
class fBanknrInvoer;
}

// The own account and currency of the statement being imported. With sDialoogWaarde empty (an import)
// the boxes start empty and "EUR"; with the current account in sDialoogWaarde (the transaction list)
// they start with it and sValuta, and the currency filter cannot be ticked. OK with a valid account and
// currency writes sBankrekening, sValuta, bForceerValuta and (when it was set) sDialoogWaarde; the
// close box writes nothing.
class fBanknrInvoer : public windows::OpenOnFirstShow<QDialog> {
    Q_OBJECT
public:
    static fBanknrInvoer* ImplicitInstance();
    // The account question of an import: shows the window and gives what it left in sBankrekening
    // and sValuta; false when no account was given.
    static bool VraagRekening(QString& rekening, QString& valuta);

    ~fBanknrInvoer() override;

    QLabel* LBuitleg() const;
    QLabel* Label1() const;
    QComboBox* CBrekeningen() const;
    QLabel* Label2() const;
    QComboBox* CBvaluta() const;
    QPushButton* PBcur() const;
    QCheckBox* CBforceVALUTA() const;
    QPushButton* PBgenereer() const;
    QPushButton* ButOK() const;

public slots:
    void CBrekeningen_Change(const QString& tekst);
    void ButOK_Action();
    void PBcur_Action();
    void PBgenereer_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    fBanknrInvoer();
    void Event_Open() override;

    std::unique_ptr<Ui::fBanknrInvoer> ui;
    // The stored currency of every stored account, read once when the window opens.
    QHash<QString, QString> opgeslagenValuta_;
};
