/*
 * Shows the text of the error log and offers to mail it, copy it to the clipboard or close the
 * window. The constructor picks the captions by the log's language and reads the log once, so an
 * open window is not refreshed from here when the log grows. Mail and clipboard both take their
 * text from the box through sGetoondeTekst, so they pass on what is on view.
 */
#include "ui/windows/WindowSHOWerror.h"

#include "ui_WindowSHOWerror.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "platform/gui/UrlOpener.h"
#include "ui/support/MailLink.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/WindowSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace {

QPointer<WindowSHOWerror>& instance() {
    static QPointer<WindowSHOWerror> open;
    return open;
}

// The strings are UTF-8 bytes, so each shown text goes through QString::fromUtf8; read as Latin-1,
// the accents in the German and French rows would be garbled.
struct Teksten {
    const char* taal;
    const char* titel;
    const char* label;
    const char* email;
    const char* klembord;
    const char* ok;
    const char* afkap;  // the last line of a mail whose report was cut
};

// Dutch has to stay the first row, as teksten() falls back on index 0. The values are matched to
// the fields of Teksten by position.
const Teksten kTeksten[] = {
    {"NL", "Foutmelding details", "Er is een fout opgetreden. Hieronder treft u de details van foutmelding(en) aan:",
     "e-mail naar Brevont", "naar klembord", "OK",
     "[Het verslag is hier ingekort; het staat in zijn geheel op het klembord: plak het hieronder.]"},
    {"EN", "Error details", "An error has occurred. Below you will find the details of the error message(s):",
     "e-mail to Brevont", "to clipboard", "OK",
     "[The report is cut short here; all of it is on the clipboard: paste it below.]"},
    {"DE", "Fehlerdetails", "Ein Fehler ist aufgetreten. Nachfolgend finden Sie die Details der Fehlermeldung(en):",
     "E-Mail an Brevont", "Zur Zwischenablage", "OK",
     "[Der Bericht ist hier gekürzt; er steht vollständig in der Zwischenablage: bitte unten einfügen.]"},
    {"FR", "Détails de l'erreur",
     "Une erreur est survenue. Vous trouverez ci-dessous les détails du ou des messages d'erreur :",
     "e-mail à Brevont", "presse-papiers", "d'accord",
     "[Le rapport est abrégé ici ; il se trouve en entier dans le presse-papiers : collez-le ci-dessous.]"},
};

// The texts of the log's language; any other code than EN, DE or FR keeps the Dutch ones.
const Teksten& teksten() {
    // The whole code is compared without regard to case: "en" finds the English row, while "en-GB"
    // matches none and ends at the Dutch one.
    for (const Teksten& t : kTeksten)
        if (ErrorLog::sLogTaal.compare(QLatin1String(t.taal), Qt::CaseInsensitive) == 0) return t;
    return kTeksten[0];
}

}  // namespace

WindowSHOWerror* WindowSHOWerror::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowSHOWerror; });
}

WindowSHOWerror::WindowSHOWerror() : ui(std::make_unique<Ui::WindowSHOWerror>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    connect(ui->PBemail, &QPushButton::clicked, this, &WindowSHOWerror::PBemail_Action);
    connect(ui->PBok, &QPushButton::clicked, this, &WindowSHOWerror::PBok_Action);
    connect(ui->PBklembord, &QPushButton::clicked, this, &WindowSHOWerror::PBklembord_Action);
    Event_Open();
}

WindowSHOWerror::~WindowSHOWerror() = default;

QPlainTextEdit* WindowSHOWerror::TAerrorMessage() const { return ui->TAerrorMessage; }
QLabel* WindowSHOWerror::LBerror() const { return ui->LBerror; }
QPushButton* WindowSHOWerror::PBemail() const { return ui->PBemail; }
QPushButton* WindowSHOWerror::PBok() const { return ui->PBok; }
QPushButton* WindowSHOWerror::PBklembord() const { return ui->PBklembord; }

// Keeps the top left corner, and with it the title bar, from landing at negative coordinates when
// this window is larger than the main one. With a main window 300 wide at left 0 and an own width
// of 500, centring gives -100, which becomes 0. The right and bottom edges are not limited.
QPoint WindowSHOWerror::Plaats(const QRect& hoofdscherm, const QSize& eigen) {
    const QPoint p = centredOver(hoofdscherm, eigen);
    return {std::max(p.x(), 0), std::max(p.y(), 0)};
}

void WindowSHOWerror::Event_Open() {
    move(Plaats(windows::mainWindowGeometry(), size()));
    const Teksten& t = teksten();
    setWindowTitle(QString::fromUtf8(t.titel));
    ui->LBerror->setText(QString::fromUtf8(t.label));
    ui->PBemail->setText(QString::fromUtf8(t.email));
    ui->PBklembord->setText(QString::fromUtf8(t.klembord));
    ui->PBok->setText(QString::fromUtf8(t.ok));
    ui->TAerrorMessage->setPlainText(ErrorLog::sLogTekst());
}

// The text box returns bare line feeds, whereas mail links and Windows programs expect a carriage
// return before each. "a", line feed, "b" thus grows from three characters to four.
QString WindowSHOWerror::sGetoondeTekst() const {
    QString tekst = ui->TAerrorMessage->toPlainText();
    tekst.replace(u'\n', QStringLiteral("\r\n"));
    return tekst;
}

void WindowSHOWerror::PBemail_Action() {
    MaitoLink link;
    link.email = sSupportAdres();
    link.subject = QStringLiteral("Error: ") + Conversie::sProgrammaNaam;
    link.body = sGetoondeTekst();
    link.afkapRegel = QString::fromUtf8(teksten().afkap);
    // A cut report is on the clipboard whole, as its last line in the mail says.
    if (link.bIngekort()) QGuiApplication::clipboard()->setText(link.body);
    // Create() gives a link that is already percent-encoded, so it is parsed as such and not
    // encoded a second time. Strict mode yields an invalid URL for a malformed link where the
    // tolerant mode would try to repair it.
    platform::openUrl(QUrl::fromEncoded(link.Create().toLatin1(), QUrl::StrictMode));
}

void WindowSHOWerror::PBok_Action() { close(); }

// Copies the text in full with the same line ends as the mail, however long it is.
void WindowSHOWerror::PBklembord_Action() { QGuiApplication::clipboard()->setText(sGetoondeTekst()); }

// QDialog would click the default button on Return or Enter and cancel on Escape, so a stray key
// could remove the report before it is read. Other keys keep their usual effect.
void WindowSHOWerror::keyPressEvent(QKeyEvent* event) {
    // Neither Return nor Escape presses a button or closes the window.
    if (isEscape(event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}
