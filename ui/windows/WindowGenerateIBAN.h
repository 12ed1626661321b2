#pragma once

#include "ui/windows/WindowSupport.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class WindowGenerateIBAN;
}

// Makes a fictitious Dutch IBAN with bank code "INGB" from a typed number. Opening sets
// sSelectieResultaat to "**ANUL**"; OK hands back the IBAN shown (empty when none was made), so
// that the close box and Annuleren both leave "**ANUL**".
class WindowGenerateIBAN : public windows::OpenOnFirstShow<QDialog> {
    Q_OBJECT
public:
    static WindowGenerateIBAN* ImplicitInstance();
    ~WindowGenerateIBAN() override;

    QLabel* LBuitleg() const;
    QLabel* LBgetal() const;
    QLineEdit* TFnummer() const;
    QPushButton* PBgenereer() const;
    QLineEdit* TFuitkomst() const;
    QPushButton* PBok() const;
    QPushButton* PBannuleren() const;

public slots:
    void PBgenereer_Action();
    void PBok_Action();
    void PBannuleren_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowGenerateIBAN();
    void Event_Open() override;

    std::unique_ptr<Ui::WindowGenerateIBAN> ui;
};
