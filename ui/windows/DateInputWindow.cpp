/*
 * Runs a modal question for one date. The prompt and starting date travel through two shared texts
 * in Conversie, which Event_Open copies into the widgets while the window is constructed. On OK
 * the answer goes both into antwoord_ and back into the shared texts, and vraag returns it; any
 * other ending gives no value.
 */
#include "ui/windows/DateInputWindow.h"

#include "ui_DateInputWindow.h"

#include "import/LeesBankbestand.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>

DateInputWindow* DateInputWindow::ImplicitInstance() {
    return windows::implicitInstance<DateInputWindow>([] { return new DateInputWindow; });
}

std::optional<QString> DateInputWindow::vraag(const QString& prompt, const QString& datum) {
    // Both texts must be set before the instance is requested, because the constructor reads and
    // empties them.
    Conversie::sDialoogTekst = prompt;
    Conversie::sDialoogWaarde = datum;
    DateInputWindow* w = ImplicitInstance();
    QString antwoord;
    // The window deletes itself on close, so it is gone once exec returns; the answer is copied
    // out while accepted is being signalled.
    connect(w, &QDialog::accepted, w, [w, &antwoord] { antwoord = w->antwoord(); });
    if (w->exec() != QDialog::Accepted) return std::nullopt;
    return antwoord;
}

DateInputWindow::DateInputWindow() : ui(std::make_unique<Ui::DateInputWindow>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    windows::noAutoDefault(this);
    ui->DatepickFieldDatumAanpassing->setJaren(2000, 2099);
    connect(ui->PBok, &QPushButton::clicked, this, &DateInputWindow::PBok_Action);
    connect(ui->PBannuleren, &QPushButton::clicked, this, &DateInputWindow::PBannuleren_Action);
    // Comes last, since it fills widgets that setupUi has to create first.
    Event_Open();
}

// Defined here, where Ui::DateInputWindow is a complete type, as the unique_ptr needs to delete
// it.
DateInputWindow::~DateInputWindow() = default;

QPushButton* DateInputWindow::PBok() const { return ui->PBok; }
QPushButton* DateInputWindow::PBannuleren() const { return ui->PBannuleren; }
QLabel* DateInputWindow::LBdialoog() const { return ui->LBdialoog; }
DatepickField* DateInputWindow::DatepickFieldDatumAanpassing() const { return ui->DatepickFieldDatumAanpassing; }

void DateInputWindow::Event_Open() {
    ui->PBok->setText(windows::tekst(102));
    ui->PBannuleren->setText(windows::tekst(103));
    ui->LBdialoog->setText(Conversie::sDialoogTekst);
    // Emptied after copying, so that a cancel leaves no old text behind that could pass for an
    // answer.
    Conversie::sDialoogTekst.clear();
    ui->DatepickFieldDatumAanpassing->sDatum = Conversie::sDialoogWaarde;
    Conversie::sDialoogWaarde.clear();
    ui->DatepickFieldDatumAanpassing->setFocus();
}

void DateInputWindow::PBok_Action() {
    // Must be stored before accept, whose signal makes vraag read it. An empty field yields
    // today's date.
    antwoord_ = ui->DatepickFieldDatumAanpassing->datum();
    Conversie::sDialoogWaarde = antwoord_;
    Conversie::sDialoogTekst = Conversie::kBevestigd;
    accept();
}

void DateInputWindow::PBannuleren_Action() { reject(); }

void DateInputWindow::keyPressEvent(QKeyEvent* event) {
    if (!ignoreDialogKey(event)) QDialog::keyPressEvent(event);
}
