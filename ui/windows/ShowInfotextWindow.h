#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class ShowInfotextWindow;
}

// Shows a longer text that can be read, edited and copied to the clipboard. Opening copies the
// prompt (sDialoogTekst) and the text (sDialoogWaarde) into the window, empties both and centres
// the window over the main window. OK, cancel, the close box and Return in the text all close it;
// it hands nothing back.
class ShowInfotextWindow : public QDialog {
    Q_OBJECT
public:
    static ShowInfotextWindow* ImplicitInstance();
    ~ShowInfotextWindow() override;

    QPushButton* PBok() const;
    QPushButton* PBannuleren() const;
    QLabel* LBdialoog() const;
    QPlainTextEdit* TFinput() const;
    QPushButton* PBcopy() const;

public slots:
    void PBok_Action();
    void PBannuleren_Action() { PBok_Action(); }
    void PBcopy_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShowInfotextWindow();
    void Event_Open();

    std::unique_ptr<Ui::ShowInfotextWindow> ui;
};
