#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QPushButton;
class QTextBrowser;
namespace Ui {
class WindowMessage;
}

namespace Conversie {
// The news page (a local HTML file; empty: none), its title, and whether the window offers
// "do not show again". Nothing sets a page yet, so the news window closes itself on opening.
extern QString fNieuwsPagina;
extern QString sNieuwsTitel;
extern bool bNieuwsNietTonen;
}  // namespace Conversie

// The news window: one local page in a view that runs no script and follows no link, with OK and
// a button that opens the page in the browser. Opening places it over the main window, centred
// across and a third of the free height down; without a page it closes itself at once and is never
// shown.
class WindowMessage : public QWidget {
    Q_OBJECT
public:
    static WindowMessage* ImplicitInstance();
    ~WindowMessage() override;

    QTextBrowser* HTMLViewerSHOW() const;
    QPushButton* PBOK() const;
    QCheckBox* CBnietmeertonen() const;
    QPushButton* PBinbrowser() const;

    void setVisible(bool visible) override;

public slots:
    void PBOK_Action();
    void PBinbrowser_Action();

private:
    WindowMessage();
    void Event_Open();

    std::unique_ptr<Ui::WindowMessage> ui;
    bool closedItself_ = false;
};
