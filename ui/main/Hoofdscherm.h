#pragma once

#include "ui/main/MenuTable.h"

#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QThread;
class QTimer;
class QToolButton;
class MenuBar_Hoofdscherm;

namespace Ui {
class Hoofdscherm;
}

// The main window: choose and import a bank file, check the balances, save the statement. Its
// controls and menu items are reached by name through the accessors below.
class Hoofdscherm : public QMainWindow {
    Q_OBJECT
public:
    explicit Hoofdscherm(QWidget* parent = nullptr);
    ~Hoofdscherm() override;

    // The one main window: made on the first call, the same window afterwards until it is destroyed.
    static Hoofdscherm* ImplicitInstance();
    // The main window when one exists, else nullptr (never makes one).
    static Hoofdscherm* Instance();

    // Controls.
    QPushButton* Bimpselectbestand() const;
    QPlainTextEdit* TBimpbestand() const;
    QLabel* Label1() const;
    QLabel* LBvoortgang() const;
    QLabel* Label3() const;
    QLineEdit* TBbeginsaldo() const;
    QLabel* Label4() const;
    QPushButton* ButOpslaanAls() const;
    QLabel* Label5() const;
    QCheckBox* CBnietIBAN() const;
    QLineEdit* TBeindsaldo() const;
    QCheckBox* CBmaand() const;
    QCheckBox* CBReparatie() const;
    QThread* ThreadUpdate() const;
    QTimer* TimerUpdate() const;
    QToolButton* BBtaal() const;
    QCheckBox* CBfiltOMSCH() const;
    QPushButton* PBfilteraanpassen() const;
    QCheckBox* CBtegenboeken() const;
    QCheckBox* CBconverteervaluta() const;
    QTimer* TimerMessage() const;
    QLabel* LBstap01() const;
    QLabel* LBstap02() const;
    QLabel* LBstap03() const;
    QCheckBox* CBmanueel() const;
    QCheckBox* CBomsManagement() const;
    QPushButton* butToonTrans() const;
    QToolButton* BBinfo() const;
    QCheckBox* CBdag() const;

    // Menu items, one accessor per item of the menu table; MIbeheercodes takes the index of its
    // numbered set, of which only 0 exists. Each returns the item, or nullptr.
#define KASTREL_ACCESSOR_Menu(n) \
    QAction* n() const { return menuItem(QStringLiteral(#n)); }
#define KASTREL_ACCESSOR_Submenu(n) KASTREL_ACCESSOR_Menu(n)
#define KASTREL_ACCESSOR_Command(n) KASTREL_ACCESSOR_Menu(n)
#define KASTREL_ACCESSOR_Check(n) KASTREL_ACCESSOR_Menu(n)
#define KASTREL_ACCESSOR_Separator(n) KASTREL_ACCESSOR_Menu(n)
#define KASTREL_ACCESSOR_Numbered(n) \
    QAction* n(qint64 index) const { return index == 0 ? menuItem(QStringLiteral(#n)) : nullptr; }
#define KASTREL_ACCESSOR(ouder, naam, soort, tekst, nummer, uitvoer) KASTREL_ACCESSOR_##soort(naam)
    KASTREL_MENU_ITEMS(KASTREL_ACCESSOR)
#undef KASTREL_ACCESSOR
#undef KASTREL_ACCESSOR_Menu
#undef KASTREL_ACCESSOR_Submenu
#undef KASTREL_ACCESSOR_Command
#undef KASTREL_ACCESSOR_Check
#undef KASTREL_ACCESSOR_Separator
#undef KASTREL_ACCESSOR_Numbered

    // The item of a name on the installed menu bar, nullptr when none bears it.
    QAction* menuItem(const QString& naam) const;

    // The start-up of the window road: language, flag, option checkmarks, update check, title and
    // output type. Runs once, from the first show.
    void Event_Open();
    // Saves the bank definitions and writes the settings file; false (after a message) when the
    // settings file could not be written.
    bool Event_Close();
    // Whether the settings were written when the window closed.
    bool instellingenBewaard() const { return bInstellingenBewaard_; }

    // Puts the output type Conversie::iMT940soort on the menu, the settings and the save button.
    void SetmenuMT940soort();

    // Results of the background version check, set by ThreadUpdate.
    std::atomic<bool> bVersieOK{false};
    std::atomic<bool> bUpdateCheckKlaar{false};

signals:
    // The window was closed (after Event_Close).
    void gesloten();

public slots:
    // Control handlers.
    void Bimpselectbestand_Action();
    void TBbeginsaldo_TextChange();
    void TBbeginsaldo_KeyUp(const QString& toets);
    void ButOpslaanAls_Action();
    void TBeindsaldo_TextChange();
    void TBeindsaldo_KeyUp(const QString& toets);
    void CBmaand_Action();
    void TimerUpdate_Action();
    void BBtaal_Action();
    void PBfilteraanpassen_Action();
    void CBtegenboeken_Action();
    void TimerMessage_Action();
    void butToonTrans_Action();
    void BBinfo_Action();
    void CBdag_Action();

    // Menu commands with a behaviour of their own. The output-type entries, the choices, the
    // switches and the filters run the family commands below with their item.
    bool SelecteerBestandToolStripMenuItem_Action();
    bool MT940OpslaanAlsToolStripMenuItem_Action();
    bool EindeToolStripMenuItem_Action();
    bool MupdateAAN_Action();
    bool MupdateUIT_Action();
    bool MBewerkINIbestand_Action();
    bool MIbeheerRekeningen_Action();
    bool MIbeheercodes_Action(qint64 index);
    bool MItransformatiesIBAN_Action();
    bool MIbeheerAPI_Action();
    bool MIafschriftNRinstel_Action();
    bool InstMsnelkoppeling_Action();
    bool HelpHelp_Action();
    bool InfoOver_Action();
    bool InfoToolStripMenuItem_Action();

    // Family commands.
    bool KiesUitvoersoort(int soort);          // an entry of "MT940 soort"
    bool KiesOptie(const QString& item);       // one item of a choice group of "Instellingen"
    bool SchakelOptie(const QString& item);    // a switch of "Export opties" or "Paypal"
    bool KiesFilter(const QString& item);      // MfiltBij or MfiltAf

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void UpdateMAINscherm();
    void ZetVlag();
    void SynchroniseerOpties();
    QLabel* LBcurExportType() const;

    std::unique_ptr<Ui::Hoofdscherm> ui;
    QThread* threadUpdate_ = nullptr;
    QTimer* timerUpdate_ = nullptr;
    QTimer* timerMessage_ = nullptr;
    QString sUpdateTekst_;  // release notes of the version check, read once the check is done
    bool geopend_ = false;
    bool gesloten_ = false;
    bool bInstellingenBewaard_ = true;
    // The balance field Enter was pressed in, until its release; the release of an Enter pressed
    // elsewhere (in the message box it closed) is no Enter of the field.
    QObject* enterIngedrukt_ = nullptr;

    static QPointer<Hoofdscherm> instance_;
};
