#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class WindowGetCodeExact;
}

// The window in which the user pastes the authorisation code that the service's login page shows.
// "OK" hands the code back through sDialoogTekst.
class WindowGetCodeExact : public QDialog {
    Q_OBJECT

public:
    static WindowGetCodeExact* ImplicitInstance();
    // Empties sDialoogTekst, shows the window modally and returns sDialoogTekst afterwards: the
    // text of the code field after "OK", the empty text when the window was closed otherwise.
    static QString VraagCode();
    ~WindowGetCodeExact() override;

    QPlainTextEdit* TAcode() const;
    QLabel* LBcode() const;
    QPushButton* BUTok() const;
    QPushButton* BUplakken() const;

public slots:
    void BUTok_Pressed();
    void BUplakken_Pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowGetCodeExact();
    std::unique_ptr<Ui::WindowGetCodeExact> ui;
};

// Makes every new Exact Online client open the login page in the default browser and ask for the
// pasted code with this window.
void InstalleerExactLogin();
