/*
 * Shows the help texts in a single modeless window. The constructor builds the widgets and then
 * has Event_Open fill and place them, so the texts are read anew for each new window.
 */
#include "ui/windows/Helpinfo.h"

#include "ui_Helpinfo.h"

#include "ui/support/WindowPlacement.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>

namespace {
QPointer<Helpinfo>& instance() {
    // The QPointer turns null by itself when the window is deleted on close, so no dangling
    // pointer remains.
    static QPointer<Helpinfo> open;
    return open;
}
}  // namespace

Helpinfo* Helpinfo::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new Helpinfo; });
}

Helpinfo::Helpinfo() : ui(std::make_unique<Ui::Helpinfo>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window does not keep the application running after its other windows close.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    connect(ui->PushButton1, &QPushButton::clicked, this, &Helpinfo::PushButton1_Action);
    Event_Open();
}

Helpinfo::~Helpinfo() = default;

QLabel* Helpinfo::Label(int n) const {
    QLabel* labels[] = {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6, ui->Label7};
    // Numbers outside 1 to 7 give null, which callers must check.
    return n >= 1 && n <= 7 ? labels[n - 1] : nullptr;
}
QPushButton* Helpinfo::PushButton1() const { return ui->PushButton1; }

void Helpinfo::Event_Open() {
    setWindowTitle(windows::tekst(4));
    // Label 1 takes text 167 and label 7 text 173.
    for (int n = 1; n <= 7; ++n) Label(n)->setText(windows::tekst(166 + n));
    setGeometry(QRect(centredOver(windows::mainWindowGeometry(), size()), size()));
}

void Helpinfo::PushButton1_Action() { close(); }

void Helpinfo::keyPressEvent(QKeyEvent* event) {
    if (!ignoreDialogKey(event)) QDialog::keyPressEvent(event);
}
