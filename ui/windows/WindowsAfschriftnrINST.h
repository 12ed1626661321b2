#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace Ui {
class WindowsAfschriftnrINST;
}

// The statement number and its numbering mode (the same number every time, or on by one), kept
// in table Algemeen of the settings database under AFSCHRNR and AFSCHRNRTYPE. OK stores both as
// shown; the close box stores nothing.
class WindowsAfschriftnrINST : public QDialog {
    Q_OBJECT
public:
    static WindowsAfschriftnrINST* ImplicitInstance();
    ~WindowsAfschriftnrINST() override;

    QLabel* LBnummer() const;
    QPushButton* ButOK() const;
    QLineEdit* TFgetal() const;
    QRadioButton* RBgelijk() const;
    QRadioButton* RBautonummering() const;

public slots:
    void ButOK_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowsAfschriftnrINST();
    void Event_Open();

    std::unique_ptr<Ui::WindowsAfschriftnrINST> ui;
    bool geopend_ = false;
};
