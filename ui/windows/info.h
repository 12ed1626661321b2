#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class LogoCanvas;
class QFrame;
class QLabel;
class QPushButton;
namespace Ui {
class info;
}

// The about window: product name and version on a red band, the product and maker logos, the
// copyright line and a text that opens the maker's home page when clicked. It floats over the
// program's windows, centres itself over the main window and closes only through OK.
class info : public QWidget {
    Q_OBJECT
public:
    static info* ImplicitInstance();
    ~info() override;

    QFrame* Rectangle1() const;
    QLabel* Label1() const;
    LogoCanvas* Canvas1() const;
    QPushButton* OKknop() const;
    QLabel* Label2() const;
    LogoCanvas* Canvas2() const;
    QLabel* Label3() const;

public slots:
    void OKknop_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    info();
    void Event_Open();
    void setLinkColour(const QColor& colour);

    std::unique_ptr<Ui::info> ui;
    QColor tekstKleur_;
};
