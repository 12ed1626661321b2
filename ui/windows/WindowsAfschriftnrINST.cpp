/*
 * Asks for the statement number and the way of numbering, kept as the settings AFSCHRNR and
 * AFSCHRNRTYPE. Event_Open reads both at the first show and ButOK_Action writes them back; closing
 * the window in another way writes nothing.
 */
#include "ui/windows/WindowsAfschriftnrINST.h"

#include "ui_WindowsAfschriftnrINST.h"

#include "core/Conversie.h"
#include "settings/SettingsDatabase.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>

using namespace Conversie;

namespace {
QPointer<WindowsAfschriftnrINST>& instance() {
    static QPointer<WindowsAfschriftnrINST> open;
    return open;
}
}  // namespace

WindowsAfschriftnrINST* WindowsAfschriftnrINST::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowsAfschriftnrINST; });
}

WindowsAfschriftnrINST::WindowsAfschriftnrINST() : ui(std::make_unique<Ui::WindowsAfschriftnrINST>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    connect(ui->ButOK, &QPushButton::clicked, this, &WindowsAfschriftnrINST::ButOK_Action);
}

WindowsAfschriftnrINST::~WindowsAfschriftnrINST() = default;

QLabel* WindowsAfschriftnrINST::LBnummer() const { return ui->LBnummer; }
QPushButton* WindowsAfschriftnrINST::ButOK() const { return ui->ButOK; }
QLineEdit* WindowsAfschriftnrINST::TFgetal() const { return ui->TFgetal; }
QRadioButton* WindowsAfschriftnrINST::RBgelijk() const { return ui->RBgelijk; }
QRadioButton* WindowsAfschriftnrINST::RBautonummering() const { return ui->RBautonummering; }

void WindowsAfschriftnrINST::showEvent(QShowEvent* event) {
    if (!geopend_) {
        geopend_ = true;
        Event_Open();
    }
    QDialog::showEvent(event);
}

void WindowsAfschriftnrINST::keyPressEvent(QKeyEvent* event) {
    // Escape does not get through to QDialog, which would close the window on it.
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void WindowsAfschriftnrINST::Event_Open() {
    setWindowTitle(sTaalTeksten[124]);
    ui->LBnummer->setText(sTaalTeksten[184]);
    ui->RBgelijk->setText(sTaalTeksten[185]);
    ui->RBautonummering->setText(sTaalTeksten[186]);

    const QString nummer = sGetAlgemeen(QStringLiteral("AFSCHRNR"));
    // With no number stored the field starts at 0, and OK stores that 0 unless the user changes
    // it.
    ui->TFgetal->setText(nummer.isEmpty() ? QStringLiteral("0") : nummer);
    // The statement numbering reads the mode without regard to letter case, and so does this window.
    const QString soort = sGetAlgemeen(QStringLiteral("AFSCHRNRTYPE"));
    // A checks RBautonummering and G checks RBgelijk, as does a or g. With an empty or other value
    // neither is touched, so the buttons keep the state the form gave them.
    if (soort.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0)
        ui->RBautonummering->setChecked(true);
    else if (soort.compare(QStringLiteral("G"), Qt::CaseInsensitive) == 0)
        ui->RBgelijk->setChecked(true);

    plaatsOverHoofdscherm(this);
}

void WindowsAfschriftnrINST::ButOK_Action() {
    SetAlgemeen(QStringLiteral("AFSCHRNR"), ui->TFgetal->text());
    // The type is written only for a checked button; with neither checked the stored type remains.
    if (ui->RBgelijk->isChecked()) SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("G"));
    if (ui->RBautonummering->isChecked()) SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A"));
    accept();
}
