/*
 * Asks the user for one line of text in a modal exchange. vraag puts the prompt and starting value
 * in the shared Conversie variables, creates the window, whose constructor takes them out again,
 * and runs it. Confirming stores the answer in the window and in those same variables, then
 * accepts.
 */
#include "ui/windows/TextInputWindow.h"

#include "ui_TextInputWindow.h"

#include "import/LeesBankbestand.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>

TextInputWindow* TextInputWindow::ImplicitInstance() {
    return windows::implicitInstance<TextInputWindow>([] { return new TextInputWindow; });
}

std::optional<QString> TextInputWindow::vraag(const QString& prompt, const QString& waarde) {
    // Both variables must be set before ImplicitInstance, because a new window reads them in its
    // constructor.
    Conversie::sDialoogTekst = prompt;
    Conversie::sDialoogWaarde = waarde;
    TextInputWindow* w = ImplicitInstance();
    QString antwoord;
    // exec deletes a WA_DeleteOnClose dialog before it returns, so the answer is copied while
    // accepted is being emitted. The window must not be touched after exec.
    connect(w, &QDialog::accepted, w, [w, &antwoord] { antwoord = w->antwoord(); });
    // Cancelling gives nullopt, whereas confirming an empty field gives an empty string.
    if (w->exec() != QDialog::Accepted) return std::nullopt;
    return antwoord;
}

TextInputWindow::TextInputWindow() : ui(std::make_unique<Ui::TextInputWindow>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    windows::noAutoDefault(this);
    connect(ui->PBok, &QPushButton::clicked, this, &TextInputWindow::PBok_Action);
    connect(ui->PBannuleren, &QPushButton::clicked, this, &TextInputWindow::PBannuleren_Action);
    ui->TFinput->installEventFilter(this);
    Event_Open();
}

TextInputWindow::~TextInputWindow() = default;

QPushButton* TextInputWindow::PBok() const { return ui->PBok; }
QPushButton* TextInputWindow::PBannuleren() const { return ui->PBannuleren; }
QLabel* TextInputWindow::LBdialoog() const { return ui->LBdialoog; }
QPlainTextEdit* TextInputWindow::TFinput() const { return ui->TFinput; }

void TextInputWindow::Event_Open() {
    ui->PBok->setText(windows::tekst(102));
    ui->PBannuleren->setText(windows::tekst(103));
    ui->LBdialoog->setText(Conversie::sDialoogTekst);
    Conversie::sDialoogTekst.clear();
    ui->TFinput->setPlainText(Conversie::sDialoogWaarde);
    Conversie::sDialoogWaarde.clear();
    ui->TFinput->setFocus();
}

// accept emits accepted straight away, so antwoord_ and the shared variables must be filled before
// it is called.
void TextInputWindow::PBok_Action() {
    antwoord_ = withoutLineBreaks(ui->TFinput->toPlainText());
    Conversie::sDialoogWaarde = antwoord_;
    Conversie::sDialoogTekst = Conversie::kBevestigd;
    accept();
}

// Writes nothing to the shared variables, which Event_Open left empty.
void TextInputWindow::PBannuleren_Action() { reject(); }

bool TextInputWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->TFinput && isReturnPress(event)) {
        PBok_Action();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TextInputWindow::keyPressEvent(QKeyEvent* event) {
    if (!ignoreDialogKey(event)) QDialog::keyPressEvent(event);
}
