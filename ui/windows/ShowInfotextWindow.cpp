/*
 * Shows a prompt and an editable text in a fixed-size dialog that is reached through
 * ImplicitInstance. The constructor builds the widgets, connects the buttons and then runs
 * Event_Open, which takes both texts from the shared Conversie variables. A caller must therefore
 * fill those variables before the window is created.
 */
#include "ui/windows/ShowInfotextWindow.h"

#include "ui_ShowInfotextWindow.h"

#include "import/LeesBankbestand.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/WindowSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {
// The QPointer becomes null by itself when closing destroys the window, so no dangling pointer
// stays behind.
QPointer<ShowInfotextWindow>& instance() {
    static QPointer<ShowInfotextWindow> open;
    return open;
}
}  // namespace

ShowInfotextWindow* ShowInfotextWindow::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new ShowInfotextWindow; });
}

ShowInfotextWindow::ShowInfotextWindow() : ui(std::make_unique<Ui::ShowInfotextWindow>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    windows::noAutoDefault(this);
    connect(ui->PBok, &QPushButton::clicked, this, &ShowInfotextWindow::PBok_Action);
    connect(ui->PBannuleren, &QPushButton::clicked, this, &ShowInfotextWindow::PBannuleren_Action);
    connect(ui->PBcopy, &QPushButton::clicked, this, &ShowInfotextWindow::PBcopy_Action);
    ui->TFinput->installEventFilter(this);
    // Comes last because it fills the widgets made by setupUi and centres using the size fixed
    // above.
    Event_Open();
}

ShowInfotextWindow::~ShowInfotextWindow() = default;

QPushButton* ShowInfotextWindow::PBok() const { return ui->PBok; }
QPushButton* ShowInfotextWindow::PBannuleren() const { return ui->PBannuleren; }
QLabel* ShowInfotextWindow::LBdialoog() const { return ui->LBdialoog; }
QPlainTextEdit* ShowInfotextWindow::TFinput() const { return ui->TFinput; }
QPushButton* ShowInfotextWindow::PBcopy() const { return ui->PBcopy; }

void ShowInfotextWindow::Event_Open() {
    ui->PBok->setText(windows::tekst(102));
    ui->PBannuleren->setText(windows::tekst(103));
    ui->PBcopy->setText(windows::tekst(263));
    setWindowTitle(windows::tekst(264));
    ui->LBdialoog->setText(Conversie::sDialoogTekst);
    // Emptied once copied, so that a later window does not show this prompt again.
    Conversie::sDialoogTekst.clear();
    ui->TFinput->setPlainText(Conversie::sDialoogWaarde);
    Conversie::sDialoogWaarde.clear();
    ui->TFinput->setFocus();
    setGeometry(QRect(centredOver(windows::mainWindowGeometry(), size()), size()));
}

// Cancel ends here too, so the dialog result is Accepted for both buttons and cannot tell them
// apart.
void ShowInfotextWindow::PBok_Action() { accept(); }

void ShowInfotextWindow::PBcopy_Action() { QGuiApplication::clipboard()->setText(ui->TFinput->toPlainText()); }

bool ShowInfotextWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees Return before the multi-line editor does, which would otherwise insert a
    // line break.
    if (watched == ui->TFinput && isReturnPress(event)) {
        PBok_Action();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's own handler rejects on Escape and clicks a default button on Return; keys claimed by
// ignoreDialogKey bypass it.
void ShowInfotextWindow::keyPressEvent(QKeyEvent* event) {
    if (!ignoreDialogKey(event)) QDialog::keyPressEvent(event);
}
