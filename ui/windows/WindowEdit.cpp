/*
 * Edits a piece of plain text in a resizable modal window. bewerk puts the text in, runs the
 * window and reads the result from two globals, bEditOpgeslagen and sEditTekst, which PBok_Action
 * alone fills here. The layout is done by hand: the constructor stores the designed geometry and
 * resizeEvent derives every new position from it.
 */
#include "ui/windows/WindowEdit.h"

#include "ui_WindowEdit.h"

#include "ui/support/DialogHandover.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>

namespace {
QPointer<WindowEdit>& instance() {
    static QPointer<WindowEdit> open;
    return open;
}
}  // namespace

WindowEdit* WindowEdit::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowEdit; });
}

std::optional<QString> WindowEdit::bewerk(const QString& tekst) {
    WindowEdit* w = ImplicitInstance();
    w->TAedit()->setPlainText(tekst);
    // Cleared before each run, otherwise a flag left by an earlier OK would make a cancelled edit
    // count as saved.
    Conversie::bEditOpgeslagen = false;
    // The window deletes itself on closing, so w may not be used after this; that is why the text
    // comes back through a global.
    w->exec();
    if (!Conversie::bEditOpgeslagen) return std::nullopt;
    return Conversie::sEditTekst;
}

WindowEdit::WindowEdit() : ui(std::make_unique<Ui::WindowEdit>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    windows::noAutoDefault(this);
    // Taken right after setupUi, while the widgets still have their designed places.
    ontwerp_ = size();
    tekstvak_ = ui->TAedit->geometry();
    annuleren_ = ui->PBannuleren->geometry();
    ok_ = ui->PBok->geometry();
    connect(ui->PBok, &QPushButton::clicked, this, &WindowEdit::PBok_Action);
    connect(ui->PBannuleren, &QPushButton::clicked, this, &WindowEdit::PBannuleren_Action);
}

WindowEdit::~WindowEdit() = default;

QPlainTextEdit* WindowEdit::TAedit() const { return ui->TAedit; }
QPushButton* WindowEdit::PBannuleren() const { return ui->PBannuleren; }
QPushButton* WindowEdit::PBok() const { return ui->PBok; }
QLabel* WindowEdit::LBinfo() const { return ui->LBinfo; }

void WindowEdit::PBok_Action() {
    Conversie::bEditOpgeslagen = true;
    Conversie::sEditTekst = ui->TAedit->toPlainText();
    accept();
}

void WindowEdit::PBannuleren_Action() { reject(); }

void WindowEdit::keyPressEvent(QKeyEvent* event) {
    if (!ignoreDialogKey(event)) QDialog::keyPressEvent(event);
}

// The text area keeps its margins on all four sides, the buttons their distance to the top right.
void WindowEdit::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Until the constructor has stored the designed size there is nothing to measure against.
    if (ontwerp_.isEmpty()) return;
    // The difference is with the design, not with the previous size, so repeated resizing adds up
    // no error. Designed 600 wide and now 700 gives dw 100: the text area grows by 100 and both
    // buttons move 100 to the right.
    const int dw = width() - ontwerp_.width(), dh = height() - ontwerp_.height();
    ui->TAedit->setGeometry(tekstvak_.adjusted(0, 0, dw, dh));
    ui->PBannuleren->setGeometry(annuleren_.translated(dw, 0));
    ui->PBok->setGeometry(ok_.translated(dw, 0));
}
