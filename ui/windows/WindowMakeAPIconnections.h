#pragma once

#include "export/AccountingService.h"

#include <QDialog>
#include <QRect>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class WindowMakeAPIconnections;
}

// The window in which the user adds a connection: the service, a name and (Moneybird) the API key.
// The connection is stored only after it has proved itself with the service.
class WindowMakeAPIconnections : public QDialog {
    Q_OBJECT

public:
    static WindowMakeAPIconnections* ImplicitInstance();
    ~WindowMakeAPIconnections() override;

    // The main window's geometry, over whose middle the window opens.
    void setHoofdscherm(const QRect& geometrie) { hoofdscherm_ = geometrie; }

    QLabel* LBboekhoudomgeving() const;
    QComboBox* PopupMenuADM() const;
    QLabel* LBnaam() const;
    QLineEdit* TFnaam() const;
    QLabel* LBapikey() const;
    QLineEdit* TFapi() const;
    QPushButton* PBmaken() const;
    QPushButton* PBannuleren() const;

public slots:
    void PopupMenuADM_SelectionChanged();
    void PBmaken_Action();
    void PBannuleren_Action();
    void Event_Open();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowMakeAPIconnections();

    // Credentials that proved themselves; kept when storing them failed, so that a retry needs
    // no new test or login.
    struct Bewezen {
        QString sType;
        QString sSleutel;
        ApiCredentials credentials;
    };

    std::unique_ptr<Ui::WindowMakeAPIconnections> ui;
    QRect hoofdscherm_;
    bool geopend_ = false;
    bool bezig_ = false;
    std::unique_ptr<Bewezen> bewezen_;
};
