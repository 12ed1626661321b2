#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
namespace Ui {
class Helpinfo;
}

// The help window: three headings, each with its paragraph, in the interface language, and OK,
// which Return presses too. Modeless; it centres itself over the main window when it opens.
class Helpinfo : public QDialog {
    Q_OBJECT
public:
    static Helpinfo* ImplicitInstance();
    ~Helpinfo() override;

    QLabel* Label(int n) const;  // Label1 .. Label7
    QPushButton* PushButton1() const;

public slots:
    void PushButton1_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Helpinfo();
    void Event_Open();

    std::unique_ptr<Ui::Helpinfo> ui;
};
