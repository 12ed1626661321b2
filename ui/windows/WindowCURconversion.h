#pragma once

#include "banking/ConverteerValuta.h"
#include "ui/windows/WindowSupport.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class WindowCURconversion;
}

// How the table is to be converted: a target currency and either a fixed rate (the amounts are
// divided by it) or the ECB's daily rates. OK checks an ECB choice (one side EUR, the other a
// reference currency of the ECB) and a fixed rate (above 0), and stays open with a message when it
// fails; the close box chooses nothing. The window converts nothing itself.
class WindowCURconversion : public windows::OpenOnFirstShow<QDialog> {
    Q_OBJECT
public:
    static WindowCURconversion* ImplicitInstance();
    // Shows the window modally over the main window; the source currency is sValuta.
    static Conversie::ValutaKeuze Kies();

    ~WindowCURconversion() override;

    QLabel* LBkoers() const;
    QLineEdit* TFkoers() const;
    QLabel* LBdoelCUR() const;
    QComboBox* CBtargetCUR() const;
    QPushButton* PBOK() const;
    QLabel* LBuitleg() const;
    QCheckBox* CBuseECB() const;

    // The choice, accepted or not (bAkkoord only after an accepted OK).
    const Conversie::ValutaKeuze& keuze() const { return keuze_; }

public slots:
    void CBuseECB_Action();
    void PBOK_Action();

signals:
    void gekozen(const Conversie::ValutaKeuze& keuze);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowCURconversion();
    void Event_Open() override;

    std::unique_ptr<Ui::WindowCURconversion> ui;
    Conversie::ValutaKeuze keuze_;
};

// The currency window as the conversion asks it.
class VensterValutaKeuze : public Conversie::ValutaKeuzeVenster {
public:
    Conversie::ValutaKeuze kies() override { return WindowCURconversion::Kies(); }
};
