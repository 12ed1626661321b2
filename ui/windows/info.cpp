/*
 * Shows the program's version, logos and a clickable text in a small tool window. The constructor
 * sets everything up and runs Event_Open once, which fills in texts, position and colours. The
 * clickable text is an ordinary label: its mouse events pass through eventFilter, which recolours
 * it through setLinkColour or opens the home page. Closing the window destroys it, so each new
 * window takes its colours from the palette of that moment.
 */
#include "ui/windows/info.h"

#include "ui_info.h"

#include "core/Conversie.h"
#include "platform/gui/PaletteDarkMode.h"
#include "platform/gui/UrlOpener.h"
#include "ui/support/ServiceAddresses.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/Pictures.h"
#include "ui/windows/WindowSupport.h"

#include <QEvent>

namespace {
// A QPointer turns null by itself when the window deletes itself on closing, so no dangling
// pointer is left here.
QPointer<info>& instance() {
    static QPointer<info> open;
    return open;
}
// The hover colour of the link: red, mostly transparent.
const QColor kHover(255, 0, 0, 255 - 164);
}  // namespace

info* info::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new info; });
}

info::info() : ui(std::make_unique<Ui::info>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing this window must not count as closing the last window, which could end the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // CustomizeWindowHint drops the default title bar buttons; with only the title hint added
    // there is no close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    setAutoFillBackground(true);
    ui->Canvas1->setPicture(Pictures::kastrel300().toImage());
    ui->Canvas2->setPicture(Pictures::Brevont().toImage());
    // Without mouse tracking a label gets MouseMove only while a button is held, and hovering
    // would not change the colour.
    ui->Label2->setMouseTracking(true);
    ui->Label2->installEventFilter(this);
    connect(ui->OKknop, &QPushButton::clicked, this, &info::OKknop_Action);
    Event_Open();
}

info::~info() = default;

QFrame* info::Rectangle1() const { return ui->Rectangle1; }
QLabel* info::Label1() const { return ui->Label1; }
LogoCanvas* info::Canvas1() const { return ui->Canvas1; }
QPushButton* info::OKknop() const { return ui->OKknop; }
QLabel* info::Label2() const { return ui->Label2; }
LogoCanvas* info::Canvas2() const { return ui->Canvas2; }
QLabel* info::Label3() const { return ui->Label3; }

void info::Event_Open() {
    ui->Label2->setText(windows::tekst(163));
    ui->OKknop->setText(windows::tekst(102));
    setGeometry(QRect(centredOver(windows::mainWindowGeometry(), size()), size()));

    // Dark mode turns the background black; the texts then turn white, or they would vanish.
    const bool donker = platform::isPaletteDark();
    QPalette achtergrond = palette();
    achtergrond.setColor(QPalette::Window, donker ? Qt::black : Qt::white);
    setPalette(achtergrond);
    tekstKleur_ = donker ? QColor(Qt::white) : QColor(Qt::black);
    QPalette copyright = ui->Label3->palette();
    copyright.setColor(QPalette::WindowText, tekstKleur_);
    ui->Label3->setPalette(copyright);
    // This has to follow setPalette above, because setLinkColour copies the window's background
    // colour from palette().
    setLinkColour(tekstKleur_);
    ui->Canvas1->update();
    ui->Canvas2->update();

    const QString titel = QStringLiteral("Kastrel ") + Conversie::sProgrammaVersie;
    setWindowTitle(titel);
    ui->Label1->setText(titel);
}

void info::setLinkColour(const QColor& colour) {
    QPalette p = ui->Label2->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Window, palette().color(QPalette::Window));
    ui->Label2->setPalette(p);
}

void info::OKknop_Action() { close(); }

bool info::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Label2) {
        switch (event->type()) {
        case QEvent::MouseMove: setLinkColour(kHover); break;
        case QEvent::Leave: setLinkColour(tekstKleur_); break;
        case QEvent::MouseButtonPress: platform::openUrl(Adressen::homePagina()); break;
        default: break;
        }
    }
    // The filter only watches: the label still gets its events after the colour change.
    return QWidget::eventFilter(watched, event);
}
