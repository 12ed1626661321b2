/*
 * Shows a local HTML page under a given title and records on OK that the user wants no more news.
 * Page, title and the offer of the check box come from three globals that the constructor reads
 * through Event_Open, so they must be set before ImplicitInstance creates the window.
 */
#include "ui/windows/WindowMessage.h"

#include "ui_WindowMessage.h"

#include "platform/gui/UrlOpener.h"
#include "settings/IniFile.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/WindowSupport.h"

#include <QFileInfo>
#include <QUrl>

namespace Conversie {
QString fNieuwsPagina;
QString sNieuwsTitel;
bool bNieuwsNietTonen = false;
}  // namespace Conversie

namespace {
QPointer<WindowMessage>& instance() {
    static QPointer<WindowMessage> open;
    return open;
}
}  // namespace

WindowMessage* WindowMessage::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowMessage; });
}

WindowMessage::WindowMessage() : ui(std::make_unique<Ui::WindowMessage>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing this window does not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    connect(ui->PBOK, &QPushButton::clicked, this, &WindowMessage::PBOK_Action);
    connect(ui->PBinbrowser, &QPushButton::clicked, this, &WindowMessage::PBinbrowser_Action);
    Event_Open();
}

WindowMessage::~WindowMessage() = default;

QTextBrowser* WindowMessage::HTMLViewerSHOW() const { return ui->HTMLViewerSHOW; }
QPushButton* WindowMessage::PBOK() const { return ui->PBOK; }
QCheckBox* WindowMessage::CBnietmeertonen() const { return ui->CBnietmeertonen; }
QPushButton* WindowMessage::PBinbrowser() const { return ui->PBinbrowser; }

void WindowMessage::Event_Open() {
    setGeometry(QRect(centredOver(windows::mainWindowGeometry(), size(), 3.0), size()));
    setWindowTitle(Conversie::sNieuwsTitel);
    ui->PBOK->setText(windows::tekst(102));
    ui->PBinbrowser->setText(windows::tekst(82));
    ui->CBnietmeertonen->setText(windows::tekst(80));
    ui->CBnietmeertonen->setVisible(Conversie::bNieuwsNietTonen);
    if (Conversie::fNieuwsPagina.isEmpty()) {
        // Set during construction, because the caller still receives this window and may show it.
        // The deletion that close() asks for waits for the event loop, so the pointer stays usable
        // until then.
        closedItself_ = true;
        close();
        return;
    }
    // A page that cannot be read leaves the view empty and the window open.
    ui->HTMLViewerSHOW->setSource(QUrl::fromLocalFile(QFileInfo(Conversie::fNieuwsPagina).absoluteFilePath()));
}

void WindowMessage::setVisible(bool visible) {
    // Blocks only showing; a call to hide still goes through.
    if (visible && closedItself_) return;
    QWidget::setVisible(visible);
}

void WindowMessage::PBOK_Action() {
    const bool aangevinkt = ui->CBnietmeertonen->isChecked();
    // The setting is written only when the box was both offered and ticked; leaving by the close
    // box skips this method and writes nothing.
    if (Conversie::bNieuwsNietTonen && aangevinkt)
        Conversie::INIschrijf(QStringLiteral("SHOWNEWS"), 1, QStringLiteral("FALSE"), false);
    Conversie::bNieuwsNietTonen = aangevinkt;
    close();
}

void WindowMessage::PBinbrowser_Action() {
    // The path is made absolute because a relative one gives no complete file URL. The global is
    // read again at the press, so it must still name the page on view.
    platform::openUrl(QUrl::fromLocalFile(QFileInfo(Conversie::fNieuwsPagina).absoluteFilePath()));
}
