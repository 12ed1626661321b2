#pragma once

#include "export/AccountingService.h"
#include "export/TextMap.h"
#include "settings/ApiConnections.h"

#include <QDialog>
#include <QRect>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class TaggedRowsModel;
namespace Ui {
class WindowAPIexport;
}

// The window that sends the imported transactions to an online accounting service as one bank
// statement, and that manages the stored connections ("SETUP" in sDialoogTekst at opening).
class WindowAPIexport : public QDialog {
    Q_OBJECT

public:
    static WindowAPIexport* ImplicitInstance();
    // Shows the window modally over the main window and returns when it has closed.
    static void Open(const QRect& hoofdscherm);
    ~WindowAPIexport() override;

    // The main window's geometry, over whose middle the window opens.
    void setHoofdscherm(const QRect& geometrie) { hoofdscherm_ = geometrie; }

    QLabel* LBverbinding() const;
    QPushButton* PBverbinden() const;
    QTableView* LBadministratie() const;
    QLabel* Administratie() const;
    QLabel* LBkiesbankinADM() const;
    QPushButton* PBverzenden() const;
    QPushButton* PBannuleren() const;
    QTableView* LBbankacc() const;
    QLabel* LBgekozen() const;
    QPushButton* BUTaddConnection() const;
    QTableView* LBverbindingen() const;
    QPushButton* Butdeleteverbinding() const;

    // The window's state while it is open.
    bool bAdministraties = false;  // dAdministraties holds a listing
    TextMap dAdministraties;
    QString sAPItype;
    QString sAdminID;
    QString sRekID;
    TextMap dBankaccounts;
    QString sToken;
    QString sRekNR;
    QString sRefresh;
    QString sConnectionName;
    QString sExpire;
    qint64 iRowID = 0;
    // The service of the last connection that connected; it lists the accounts and sends.
    std::unique_ptr<AccountingService> verbonden;

public slots:
    void PBverbinden_Action();
    void LBadministratie_SelectionChanged();
    void PBverzenden_Action();
    void PBannuleren_Action();
    void LBbankacc_Change();
    void BUTaddConnection_Pressed();
    void LBverbindingen_DoublePressed() {}
    void Butdeleteverbinding_Pressed();
    void Event_Opening();

public:
    void VulAdministratiesListBox();
    void ConnectAPI();
    void VulBankAccounts();
    // False when the user chose not to send after all: the window then stays open.
    bool VerzendenTransactiesViaAPI();
    void UpdateGekozen();
    void VulLBverbindingen();
    bool BetaNaarFinal();
    bool HaalVerbindingsGegevensOp();
    // Writes a connection's renewed credentials back into its row.
    void UpdateVerbindingsGegevens(const Conversie::ApiVerbinding& v);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowAPIexport();
    // Forgets the administrations, accounts and choice of a connection that did not connect.
    void WisDoel();

    std::unique_ptr<Ui::WindowAPIexport> ui;
    TaggedRowsModel* verbindingen_;
    TaggedRowsModel* administraties_;
    TaggedRowsModel* bankrekeningen_;
    QRect hoofdscherm_;
    bool geopend_ = false;
    bool bezig_ = false;  // a command runs; the commands wait for it to end
    QString sLijstFout_;  // why the accounts of the chosen administration could not be read; empty when they were
};
