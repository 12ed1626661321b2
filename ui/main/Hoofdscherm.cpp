/*
 * Runs the main window: it builds the controls and the menu, loads the stored options when it is
 * first shown, and passes commands on to the functions that open the other windows. A choice made
 * in a check box or menu item goes to the `Conversie` globals or to the settings, and the
 * importers and writers read the globals. The version check works on a thread of its own and
 * leaves its result in members; a timer on the window's thread polls for it. Closing the window
 * saves the settings once.
 */
#include "ui/main/Hoofdscherm.h"

#include "ui_Hoofdscherm.h"

#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/Host.h"
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"
#include "import/Saldo.h"
#include "platform/Paths.h"
#include "settings/BankDefinitionStore.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFolder.h"
#include "ui/main/BankInformatie.h"
#include "ui/main/MenuBar_Hoofdscherm.h"
#include "ui/windows/Pictures.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/ZetTaal.h"
#include "ui/windows/WindowSupport.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <utility>

// A `QPointer` turns null when its window is destroyed. `Instance()` can therefore return null,
// and `ImplicitInstance()` then makes a new window.
QPointer<Hoofdscherm> Hoofdscherm::instance_;

Hoofdscherm::Hoofdscherm(QWidget* parent) : QMainWindow(parent), ui(new Ui::Hoofdscherm) {
    // Only the first window takes the role of main window; one made while it still exists leaves
    // both registrations alone.
    if (!instance_) {
        instance_ = this;
        // The other windows place themselves over this one.
        windows::setMainWindow(this);
    }
    // The order matters: `Layout` sizes the central widget that `CreateControls` sets up, and
    // `AddMenuHandlers` looks its items up in the menu bar that `Layout` installs.
    CreateControls();
    Layout();
    AddMenuHandlers();
}

Hoofdscherm::~Hoofdscherm() {
    // The thread's function writes members of this window, and destroying a `QThread` that still
    // runs ends the program. The destructor therefore waits for the check to finish, however long
    // that takes.
    if (threadUpdate_->isRunning()) threadUpdate_->wait();
}

Hoofdscherm* Hoofdscherm::ImplicitInstance() {
    // The pointer from `new` is not lost: the constructor puts it in `instance_`.
    if (!instance_) new Hoofdscherm;
    return instance_;
}

Hoofdscherm* Hoofdscherm::Instance() { return instance_; }

// --- Construction ---------------------------------------------------------------------------------

void Hoofdscherm::Layout() {
    // The window owns the menu bar from here on, and `menuItem` finds it again through
    // `menuWidget()`.
    setMenuBar(MenuBar_Hoofdscherm::ImplicitInstance());
    // A document window with only a close button, whose content area keeps its designed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    centralWidget()->setFixedSize(833, 571);
    // Ties the window to the size its layout asks for, the 833 by 571 content plus the menu bar,
    // so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowTitle(QStringLiteral("Kastrel"));
}

void Hoofdscherm::CreateControls() {
    ui->setupUi(this);
    ui->BBtaal->setIcon(Pictures::Netherlands_flat());
    ui->BBinfo->setIcon(Pictures::infobut64());

    // The text and the answer are stored first and `bUpdateCheckKlaar` last, with release order.
    // Once `TimerUpdate_Action` reads that flag as true with acquire order, it also sees the other
    // two complete. Setting the flag earlier would let the window's thread read the string while
    // it is still being written.
    threadUpdate_ = QThread::create([this] {
        QString notities;
        const bool actueel = checkVersion(&notities);
        sUpdateTekst_ = notities;
        bVersieOK.store(actueel, std::memory_order_relaxed);
        bUpdateCheckKlaar.store(true, std::memory_order_release);
    });
    threadUpdate_->setParent(this);
    threadUpdate_->setObjectName(QStringLiteral("ThreadUpdate"));

    timerUpdate_ = new QTimer(this);
    timerUpdate_->setObjectName(QStringLiteral("TimerUpdate"));
    timerUpdate_->setInterval(1000);
    timerMessage_ = new QTimer(this);
    timerMessage_->setObjectName(QStringLiteral("TimerMessage"));
    timerMessage_->setInterval(1000);

    connect(ui->Bimpselectbestand, &QPushButton::clicked, this, &Hoofdscherm::Bimpselectbestand_Action);
    connect(ui->TBbeginsaldo, &QLineEdit::textChanged, this, &Hoofdscherm::TBbeginsaldo_TextChange);
    connect(ui->ButOpslaanAls, &QPushButton::clicked, this, &Hoofdscherm::ButOpslaanAls_Action);
    connect(ui->TBeindsaldo, &QLineEdit::textChanged, this, &Hoofdscherm::TBeindsaldo_TextChange);
    connect(ui->CBmaand, &QCheckBox::toggled, this, &Hoofdscherm::CBmaand_Action);
    connect(timerUpdate_, &QTimer::timeout, this, &Hoofdscherm::TimerUpdate_Action);
    connect(ui->BBtaal, &QToolButton::clicked, this, &Hoofdscherm::BBtaal_Action);
    connect(ui->PBfilteraanpassen, &QPushButton::clicked, this, &Hoofdscherm::PBfilteraanpassen_Action);
    connect(ui->CBtegenboeken, &QCheckBox::toggled, this, &Hoofdscherm::CBtegenboeken_Action);
    connect(timerMessage_, &QTimer::timeout, this, &Hoofdscherm::TimerMessage_Action);
    connect(ui->butToonTrans, &QPushButton::clicked, this, &Hoofdscherm::butToonTrans_Action);
    connect(ui->BBinfo, &QToolButton::clicked, this, &Hoofdscherm::BBinfo_Action);
    connect(ui->CBdag, &QCheckBox::toggled, this, &Hoofdscherm::CBdag_Action);
    // A line edit has no signal for a released key, so `eventFilter` watches the two balance
    // fields for Enter.
    ui->TBbeginsaldo->installEventFilter(this);
    ui->TBeindsaldo->installEventFilter(this);

    // The options the importers and writers read follow the check boxes.
    for (QCheckBox* vak : {ui->CBmaand, ui->CBdag, ui->CBnietIBAN, ui->CBReparatie, ui->CBfiltOMSCH,
                           ui->CBomsManagement})
        connect(vak, &QCheckBox::toggled, this, &Hoofdscherm::SynchroniseerOpties);

    // Neither timer fires before the event loop runs. The first keeps ticking until
    // `bUpdateCheckKlaar` is set; the second stops itself at its first tick.
    timerUpdate_->start();
    timerMessage_->start();
}

void Hoofdscherm::AddMenuHandlers() {
    using MenuTabel::Soort;
    // Items with a command of their own. This table is searched before the families, so
    // "MupdateAAN" gets the handler that also checks the version and not just the plain option
    // choice.
    const struct {
        const char* item;
        bool (Hoofdscherm::*command)();
    } eigen[] = {
        {"SelecteerBestandToolStripMenuItem", &Hoofdscherm::SelecteerBestandToolStripMenuItem_Action},
        {"MT940OpslaanAlsToolStripMenuItem", &Hoofdscherm::MT940OpslaanAlsToolStripMenuItem_Action},
        {"EindeToolStripMenuItem", &Hoofdscherm::EindeToolStripMenuItem_Action},
        {"MupdateAAN", &Hoofdscherm::MupdateAAN_Action},
        {"MupdateUIT", &Hoofdscherm::MupdateUIT_Action},
        {"MBewerkINIbestand", &Hoofdscherm::MBewerkINIbestand_Action},
        {"MIbeheerRekeningen", &Hoofdscherm::MIbeheerRekeningen_Action},
        {"MItransformatiesIBAN", &Hoofdscherm::MItransformatiesIBAN_Action},
        {"MIbeheerAPI", &Hoofdscherm::MIbeheerAPI_Action},
        {"MIafschriftNRinstel", &Hoofdscherm::MIafschriftNRinstel_Action},
        {"InstMsnelkoppeling", &Hoofdscherm::InstMsnelkoppeling_Action},
        {"HelpHelp", &Hoofdscherm::HelpHelp_Action},
        {"InfoOver", &Hoofdscherm::InfoOver_Action},
        {"InfoToolStripMenuItem", &Hoofdscherm::InfoToolStripMenuItem_Action},
    };

    // The command of an item: its own, or the command of its family; none for titles, submenu
    // heads and separators.
    auto commandVoor = [&](const MenuTabel::Rij& rij) -> std::function<void()> {
        const QString naam = QString::fromLatin1(rij.naam);
        // The member pointer is copied into the lambda, because the local table is gone by the
        // time the item is chosen.
        for (const auto& e : eigen)
            if (std::strcmp(e.item, rij.naam) == 0) return [this, c = e.command] { (this->*c)(); };
        // The families are tried in turn and the first match wins. A row with `uitvoersoort` 0 is
        // no output type and goes on to the lookups by name.
        if (rij.uitvoersoort != 0) return [this, soort = rij.uitvoersoort] { KiesUitvoersoort(soort); };
        if (Menuopties::ZoekKeuze(naam)) return [this, naam] { KiesOptie(naam); };
        if (Menuopties::ZoekSchakelaar(naam)) return [this, naam] { SchakelOptie(naam); };
        if (naam == u"MfiltBij" || naam == u"MfiltAf") return [this, naam] { KiesFilter(naam); };
        if (rij.soort == Soort::Numbered) return [this] { MIbeheercodes_Action(0); };
        return {};
    };

    for (const MenuTabel::Rij& rij : MenuTabel::kRijen) {
        const QString naam = QString::fromLatin1(rij.naam);
        const std::function<void()> command = commandVoor(rij);
        if (!command) continue;
        QAction* item = menuItem(naam);
        // Qt flips a checkable item before `triggered`; the commands decide the checkmark
        // themselves, so they start from the state the item had when it was chosen.
        connect(item, &QAction::triggered, this, [item, command](bool) {
            // Example: a switch that is off arrives here as on, is set back to off, and
            // `SchakelOptie` then turns it on. `setChecked` emits `toggled` but not `triggered`,
            // so this does not start the command again.
            if (item->isCheckable()) item->setChecked(!item->isChecked());
            command();
        });
    }

    // The options the MT940 writer reads follow their checkmarks.
    for (QAction* item : {MboekdatAAN(), MfiltAf(), MfiltBij()})
        connect(item, &QAction::toggled, this, &Hoofdscherm::SynchroniseerOpties);
}

// --- Accessors ------------------------------------------------------------------------------------

QPushButton* Hoofdscherm::Bimpselectbestand() const { return ui->Bimpselectbestand; }
QPlainTextEdit* Hoofdscherm::TBimpbestand() const { return ui->TBimpbestand; }
QLabel* Hoofdscherm::Label1() const { return ui->Label1; }
QLabel* Hoofdscherm::LBvoortgang() const { return ui->LBvoortgang; }
QLabel* Hoofdscherm::Label3() const { return ui->Label3; }
QLineEdit* Hoofdscherm::TBbeginsaldo() const { return ui->TBbeginsaldo; }
QLabel* Hoofdscherm::Label4() const { return ui->Label4; }
QPushButton* Hoofdscherm::ButOpslaanAls() const { return ui->ButOpslaanAls; }
QLabel* Hoofdscherm::Label5() const { return ui->Label5; }
QCheckBox* Hoofdscherm::CBnietIBAN() const { return ui->CBnietIBAN; }
QLineEdit* Hoofdscherm::TBeindsaldo() const { return ui->TBeindsaldo; }
QCheckBox* Hoofdscherm::CBmaand() const { return ui->CBmaand; }
QCheckBox* Hoofdscherm::CBReparatie() const { return ui->CBReparatie; }
QThread* Hoofdscherm::ThreadUpdate() const { return threadUpdate_; }
QTimer* Hoofdscherm::TimerUpdate() const { return timerUpdate_; }
QToolButton* Hoofdscherm::BBtaal() const { return ui->BBtaal; }
QCheckBox* Hoofdscherm::CBfiltOMSCH() const { return ui->CBfiltOMSCH; }
QPushButton* Hoofdscherm::PBfilteraanpassen() const { return ui->PBfilteraanpassen; }
QCheckBox* Hoofdscherm::CBtegenboeken() const { return ui->CBtegenboeken; }
QCheckBox* Hoofdscherm::CBconverteervaluta() const { return ui->CBconverteervaluta; }
QTimer* Hoofdscherm::TimerMessage() const { return timerMessage_; }
QLabel* Hoofdscherm::LBstap01() const { return ui->LBstap01; }
QLabel* Hoofdscherm::LBstap02() const { return ui->LBstap02; }
QLabel* Hoofdscherm::LBstap03() const { return ui->LBstap03; }
QCheckBox* Hoofdscherm::CBmanueel() const { return ui->CBmanueel; }
QCheckBox* Hoofdscherm::CBomsManagement() const { return ui->CBomsManagement; }
QPushButton* Hoofdscherm::butToonTrans() const { return ui->butToonTrans; }
QToolButton* Hoofdscherm::BBinfo() const { return ui->BBinfo; }
QLabel* Hoofdscherm::LBcurExportType() const { return ui->LBcurExportType; }
QCheckBox* Hoofdscherm::CBdag() const { return ui->CBdag; }

// Null as long as `Layout` has not installed the menu bar. Callers such as `UpdateMAINscherm` use
// the result without a check, so a name they pass must exist in the bar.
QAction* Hoofdscherm::menuItem(const QString& naam) const {
    auto* balk = qobject_cast<MenuBar_Hoofdscherm*>(menuWidget());
    return balk ? balk->item(naam) : nullptr;
}

// --- Open and close -------------------------------------------------------------------------------

void Hoofdscherm::showEvent(QShowEvent* event) {
    // Runs at the first show only, so hiding and showing the window again does not reload the
    // options. It comes before the base class call, so the window has its language and place when
    // the event is handled.
    if (!geopend_) {
        geopend_ = true;
        Event_Open();
    }
    QMainWindow::showEvent(event);
}

void Hoofdscherm::closeEvent(QCloseEvent* event) {
    // The flag is set before saving, because a failure shows a message, and a second close during
    // it must not save again. The window closes even when saving failed; the outcome stays in
    // `bInstellingenBewaard_`.
    if (!gesloten_) {
        gesloten_ = true;
        bInstellingenBewaard_ = Event_Close();
        emit gesloten();
    }
    event->accept();
}

void Hoofdscherm::Event_Open() {
    using namespace Conversie;
    // Centred on the first screen.
    if (QScreen* scherm = QGuiApplication::primaryScreen()) {
        // Before the first layout pass `size()` can be smaller than the final window, so the
        // larger of the two sizes is used. A window 833 wide on a screen 1920 wide gets x = (1920
        // - 833) / 2 = 543.
        const QSize maat = sizeHint().expandedTo(size());
        const QRect s = scherm->geometry();
        move(s.x() + (s.width() - maat.width()) / 2, s.y() + (s.height() - maat.height()) / 2);
    }

    // The interface language and its flag.
    ZetVlag();
    ZetTaalOp(*this);

    // The options stored in the settings.
    if (const MenuTabel::Rij* rij = MenuTabel::ZoekUitvoersoort(iMT940soort))
        menuItem(QString::fromLatin1(rij->naam))->setChecked(true);
    // Output type 99 has its own button text; the others share one. `SetmenuMT940soort` holds the
    // same rule, so change both together.
    ui->ButOpslaanAls->setText(sTaalTeksten[iMT940soort == 99 ? 310 : 201]);
    const Menuopties::StartStand stand = Menuopties::LeesStartOpties();
    // This emits `toggled`, so items tied to `SynchroniseerOpties` still reach the globals, but
    // not `triggered`, so no menu command runs at startup.
    for (const QString& item : stand.aangevinkt) menuItem(item)->setChecked(true);
    {
        // Ticking the box from the settings stores nothing.
        const QSignalBlocker stil(ui->CBtegenboeken);
        ui->CBtegenboeken->setChecked(stand.tegenboeken);
    }
    if (stand.updateCheck) {
        // Both flags are cleared before the thread starts. Clearing them afterwards could wipe out
        // an answer it had already stored, and the timer would then wait for good.
        bVersieOK = false;
        bUpdateCheckKlaar = false;
        // A thread from `QThread::create` may be started only once, so one that is running or has
        // finished is left alone.
        if (!threadUpdate_->isRunning() && !threadUpdate_->isFinished()) threadUpdate_->start();
        timerUpdate_->start();
    }

    QString titel = QStringLiteral("Kastrel ") + sProgrammaVersie;
    if (!sKlantmap.isEmpty()) titel += QStringLiteral(" - ") + sKlantmap;
    setWindowTitle(titel);
    UpdateMAINscherm();
}

bool Hoofdscherm::Event_Close() {
    using namespace Conversie;
    BewaarCodes();
    platform::makePrivateFolder(platform::settingsFolder());
    QString fout;
    // The result tells `closeEvent` whether the settings were written. A failure is shown with the
    // reason that `INIbewaren` gave.
    if (INIbewaren(sInstellingenBestand(), &fout)) return true;
    host().message(Melding::sTekst(406) + u'\n' + fout);
    return false;
}

// --- Output type ----------------------------------------------------------------------------------

bool Hoofdscherm::KiesUitvoersoort(int soort) {
    // Set first, because `SetmenuMT940soort` takes the type from the global and not from a
    // parameter.
    Conversie::iMT940soort = soort;
    SetmenuMT940soort();
    return true;
}

void Hoofdscherm::SetmenuMT940soort() {
    using namespace Conversie;
    // All output types are unticked before one is ticked, so at most one checkmark remains. A type
    // that is not in the table leaves none.
    for (const MenuTabel::Rij& rij : MenuTabel::kRijen)
        if (rij.uitvoersoort != 0) menuItem(QString::fromLatin1(rij.naam))->setChecked(false);
    if (const MenuTabel::Rij* rij = MenuTabel::ZoekUitvoersoort(iMT940soort))
        menuItem(QString::fromLatin1(rij->naam))->setChecked(true);
    INIschrijf(QStringLiteral("MT940SOORT"), 1, QString::number(iMT940soort), false);
    ui->ButOpslaanAls->setText(sTaalTeksten[iMT940soort == 99 ? 310 : 201]);
    UpdateMAINscherm();
}

void Hoofdscherm::UpdateMAINscherm() {
    using namespace Conversie;
    const MenuTabel::Rij* rij = MenuTabel::ZoekUitvoersoort(iMT940soort);
    // An unknown output type gives an empty name, and the label then shows only the fixed words
    // between the brackets.
    const QString naam = rij ? menuItem(QString::fromLatin1(rij->naam))->text() : QString();
    ui->LBcurExportType->setText(u'(' + sTaalTeksten[222] + u' ' + naam + u')');
}

// --- Options --------------------------------------------------------------------------------------

bool Hoofdscherm::KiesOptie(const QString& item) {
    // Works like a group of radio buttons: the chosen item is ticked and the others with the same
    // key are unticked, before the choice is passed on to `Menuopties`. A name that is no choice
    // changes nothing and gives false.
    const Menuopties::Keuze* keuze = Menuopties::ZoekKeuze(item);
    if (!keuze) return false;
    for (const QString& lid : Menuopties::Groep(keuze->sleutel)) menuItem(lid)->setChecked(lid == item);
    Menuopties::KiesOptie(*keuze);
    return true;
}

bool Hoofdscherm::SchakelOptie(const QString& item) {
    const Menuopties::Schakelaar* schakelaar = Menuopties::ZoekSchakelaar(item);
    if (!schakelaar) return false;
    QAction* actie = menuItem(item);
    // Counts on the item still having the state from before the click, which the handler in
    // `AddMenuHandlers` restores. Without that, the switch would end where it began.
    const bool aan = !actie->isChecked();
    actie->setChecked(aan);
    Menuopties::SchakelOptie(*schakelaar, aan);
    return true;
}

bool Hoofdscherm::KiesFilter(const QString& item) {
    QAction* actie = menuItem(item);
    // The two filters exclude each other, but both may be off. With "MfiltAf" on, choosing
    // "MfiltBij" first clears the other and then ticks itself; choosing it again leaves neither.
    // Clearing first matters because each change runs `SynchroniseerOpties`, which would otherwise
    // see both on for a moment.
    QAction* ander = item == u"MfiltBij" ? MfiltAf() : MfiltBij();
    if (actie->isChecked()) {
        actie->setChecked(false);
    } else {
        ander->setChecked(false);
        actie->setChecked(true);
    }
    return true;
}

void Hoofdscherm::SynchroniseerOpties() {
    // Copies the whole set at any change, whichever control caused it. A new option needs a line
    // here and a connection in `CreateControls` or `AddMenuHandlers`; without the connection its
    // value would arrive only when another option changes.
    Conversie::Opties& o = Conversie::opties;
    o.CBmaand = ui->CBmaand->isChecked();
    o.CBdag = ui->CBdag->isChecked();
    o.CBnietIBAN = ui->CBnietIBAN->isChecked();
    o.CBReparatie = ui->CBReparatie->isChecked();
    o.CBfiltOMSCH = ui->CBfiltOMSCH->isChecked();
    o.CBomsManagement = ui->CBomsManagement->isChecked();
    o.MboekdatAAN = MboekdatAAN()->isChecked();
    o.MfiltAf = MfiltAf()->isChecked();
    o.MfiltBij = MfiltBij()->isChecked();
}

// --- Menu commands --------------------------------------------------------------------------------

bool Hoofdscherm::SelecteerBestandToolStripMenuItem_Action() {
    Bimpselectbestand_Action();
    return true;
}

bool Hoofdscherm::MT940OpslaanAlsToolStripMenuItem_Action() {
    saveStatement(*this);
    return true;
}

bool Hoofdscherm::EindeToolStripMenuItem_Action() {
    close();
    return true;
}

bool Hoofdscherm::MupdateAAN_Action() {
    // Turning the check on also runs one straight away, while "MupdateUIT" only records the
    // choice.
    KiesOptie(QStringLiteral("MupdateAAN"));
    checkVersionNow(*this);
    return true;
}

bool Hoofdscherm::MupdateUIT_Action() { return KiesOptie(QStringLiteral("MupdateUIT")); }

bool Hoofdscherm::MBewerkINIbestand_Action() {
    editSettingsFile(*this);
    return true;
}

bool Hoofdscherm::MIbeheerRekeningen_Action() {
    openAccountsWindow(*this);
    return true;
}

// The number is ignored: each numbered item opens the same window.
bool Hoofdscherm::MIbeheercodes_Action(qint64) {
    openBankDefinitionsWindow(*this);
    return true;
}

bool Hoofdscherm::MItransformatiesIBAN_Action() {
    openAccountTransformationWindow(*this);
    return true;
}

bool Hoofdscherm::MIbeheerAPI_Action() {
    // The global is filled before the call, so that "SETUP" is in place when the export code
    // starts.
    Conversie::sDialoogTekst = QStringLiteral("SETUP");
    openAccountingExport(*this);
    return true;
}

bool Hoofdscherm::MIafschriftNRinstel_Action() {
    openStatementNumberWindow(*this);
    return true;
}

bool Hoofdscherm::InstMsnelkoppeling_Action() {
    makeClientFolderShortcut(*this);
    return true;
}

bool Hoofdscherm::HelpHelp_Action() {
    openHelpWindow(*this);
    return true;
}

bool Hoofdscherm::InfoOver_Action() {
    openAboutWindow(*this);
    return true;
}

bool Hoofdscherm::InfoToolStripMenuItem_Action() { return InfoOver_Action(); }

// --- Control handlers -----------------------------------------------------------------------------

void Hoofdscherm::Bimpselectbestand_Action() {
    // Disabled during the whole import, so this button cannot start a second one inside the first.
    ui->Bimpselectbestand->setEnabled(false);
    openAndImport(*this);
    ui->Bimpselectbestand->setEnabled(true);
}

namespace {

// Leaves only the last comma of a balance field; the insertion point stays behind the same character.
void KommaOpschonen(QLineEdit* veld) {
    const QString tekst = veld->text();
    const QString schoon = Kastrel::sZonderExtraKommas(tekst);
    if (schoon == tekst) return;
    const int punt = veld->cursorPosition();
    // Counts the commas that disappeared before the insertion point. "1,25," with the cursor at 5
    // becomes "125,": two commas before it, now one, so the cursor goes to 4. `setText` moves the
    // cursor to the end, so it is put back afterwards. It also emits `textChanged`, which calls
    // this function again; that call finds nothing to clean and returns.
    const int weg = int(tekst.left(punt).count(u',') - schoon.left(punt).count(u','));
    veld->setText(schoon);
    veld->setCursorPosition(qMax(0, punt - qMax(0, weg)));
}

// Enter in one balance field: the other one gets its value plus `richting` times the total, and the
// field itself its own value in the balance form, all in cents. A text that is no amount, or a
// balance too large, is refused and both fields stay as they are.
void SaldoVanAnder(QLineEdit* veld, QLineEdit* ander, int richting, Kastrel::Saldoveld anderVeld) {
    // Opening balance plus total is closing balance, so the opening field passes 1 and the closing
    // field -1. With a total of 25.50, an opening balance of 10000 cents gives 10000 + 2550 =
    // 12550; Enter in the closing field gives 12550 - 2550 = 10000 again.
    const Kastrel::Saldolezing eigen = Kastrel::LeesGetyptSaldo(veld->text());
    if (!eigen.iCenten) {
        host().message(eigen.sWeigering);
        return;
    }
    const Kastrel::Saldolezing andere =
        Kastrel::BerekendSaldo(*eigen.iCenten, richting * Kastrel::iCentenUitTotaal(Conversie::dTotaal), anderVeld);
    if (!andere.iCenten) {
        host().message(andere.sWeigering);
        return;
    }
    // Both fields are written only after both checks have passed. This runs their text change
    // handlers but not the Enter handlers, so the fields do not keep recalculating each other.
    ander->setText(Geld::sTekst(*andere.iCenten, u','));
    veld->setText(Geld::sTekst(*eigen.iCenten, u','));
}

bool IsEnter(const QString& toets) { return toets == QStringLiteral("\r"); }

}  // namespace

void Hoofdscherm::TBbeginsaldo_TextChange() { KommaOpschonen(ui->TBbeginsaldo); }

void Hoofdscherm::TBbeginsaldo_KeyUp(const QString& toets) {
    if (IsEnter(toets)) SaldoVanAnder(ui->TBbeginsaldo, ui->TBeindsaldo, 1, Kastrel::Saldoveld::Eind);
}

void Hoofdscherm::TBeindsaldo_TextChange() { KommaOpschonen(ui->TBeindsaldo); }

void Hoofdscherm::TBeindsaldo_KeyUp(const QString& toets) {
    if (IsEnter(toets)) SaldoVanAnder(ui->TBeindsaldo, ui->TBbeginsaldo, -1, Kastrel::Saldoveld::Begin);
}

void Hoofdscherm::ButOpslaanAls_Action() { pressSaveButton(*this); }

// Month and day exclude each other, though both may be off. Unticking the other box calls its
// handler as well, but that finds its own box off and does nothing, so the two do not go round in
// a loop.
void Hoofdscherm::CBmaand_Action() {
    if (ui->CBmaand->isChecked()) ui->CBdag->setChecked(false);
}

void Hoofdscherm::CBdag_Action() {
    if (ui->CBdag->isChecked()) ui->CBmaand->setChecked(false);
}

void Hoofdscherm::TimerUpdate_Action() {
    // While there is no answer yet, the timer simply keeps running and tries again a second later.
    if (!bUpdateCheckKlaar.load(std::memory_order_acquire)) return;
    // Stopped before a window opens: if that window runs its own event loop, another tick would
    // open it a second time.
    timerUpdate_->stop();
    if (!bVersieOK.load(std::memory_order_relaxed)) openNewVersionWindow(*this, sUpdateTekst_);
}

void Hoofdscherm::BBtaal_Action() {
    using namespace Conversie;
    static const char* const kVolgende[][2] = {{"NL", "EN"}, {"EN", "DE"}, {"DE", "FR"}, {"FR", "NL"}};
    for (const auto& paar : kVolgende) {
        if (sTaalCode == QLatin1String(paar[0])) {
            sTaalCode = QString::fromLatin1(paar[1]);
            ZetVlag();
            // Needed because the loop compares the code that was just changed. From "NL" it would
            // otherwise run on through "EN", "DE" and "FR" and end at "NL" again. A code outside
            // the table stays as it is.
            break;
        }
    }
    INIschrijf(QStringLiteral("TAAL"), 1, sTaalCode, false);
    ZetTaalOp(*this);
    // The label contains a translated text and the name of a menu item, so it is rebuilt after the
    // language has changed.
    UpdateMAINscherm();
}

void Hoofdscherm::ZetVlag() {
    const QPixmap vlag = Pictures::VlagVoor(Conversie::sTaalCode);
    // A language without a picture keeps the flag that is already on the button.
    if (!vlag.isNull()) ui->BBtaal->setIcon(vlag);
}

void Hoofdscherm::PBfilteraanpassen_Action() { openFilterWordsWindow(*this); }

void Hoofdscherm::CBtegenboeken_Action() {
    // Runs at every change of the box, which is why `Event_Open` blocks its signals while it loads
    // the stored value.
    Conversie::INIschrijf(QStringLiteral("MUTATIONASREVERSAL"), 1,
                          ui->CBtegenboeken->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), false);
}

void Hoofdscherm::TimerMessage_Action() {
    // Makes this a one-time action, shortly after the event loop starts.
    timerMessage_->stop();
    openNewsWindow(*this);
}

void Hoofdscherm::butToonTrans_Action() { openTransactionsWindow(*this); }

void Hoofdscherm::BBinfo_Action() {
    // The prompt of the information window shows nothing left over from an earlier window.
    Conversie::sDialoogTekst.clear();
    // The window gets its text through this global, so it is filled before the window opens.
    Conversie::sDialoogWaarde = BankInformatieTekst(Conversie::sHerkenningInfo);
    openInfoTextWindow(*this);
}

bool Hoofdscherm::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* toets = static_cast<QKeyEvent*>(event);
        const bool enter = IsEnter(toets->text());
        if (event->type() == QEvent::KeyPress) {
            // Remembers which field received the press, because Enter acts on release and only
            // when both came to the same field. If a balance is refused, the user may close the
            // message with Enter; the press then goes to the message and the release can land in
            // the field. Without this mark that release would show the message again.
            // `std::exchange` clears the mark, so one press counts once, and releases from a key
            // held down are skipped.
            if (enter) enterIngedrukt_ = object;
        } else if (!toets->isAutoRepeat() && (!enter || std::exchange(enterIngedrukt_, nullptr) == object)) {
            if (object == ui->TBbeginsaldo) TBbeginsaldo_KeyUp(toets->text());
            if (object == ui->TBeindsaldo) TBeindsaldo_KeyUp(toets->text());
        }
    }
    // The event is passed on, so the field still handles the key itself.
    return QMainWindow::eventFilter(object, event);
}
