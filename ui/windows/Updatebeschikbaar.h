#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class Updatebeschikbaar;
}

// Tells that a newer version is published, with its release notes, which the opener puts into
// TAupdate as plain text; "Ga naar website" opens the download page, the other button closes the
// window. Modeless; it shows itself when it is made.
class Updatebeschikbaar : public QWidget {
    Q_OBJECT
public:
    static Updatebeschikbaar* ImplicitInstance();
    ~Updatebeschikbaar() override;

    QLabel* Label1() const;
    QPushButton* Button1() const;
    QPushButton* Button2() const;
    QPlainTextEdit* TAupdate() const;

public slots:
    void Button1_Action();
    void Button2_Action();

private:
    Updatebeschikbaar();
    void Event_Open();

    std::unique_ptr<Ui::Updatebeschikbaar> ui;
};
