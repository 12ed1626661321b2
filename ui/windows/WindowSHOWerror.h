#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class WindowSHOWerror;
}

// The error report of the import or save that has just run: the error log as text, which the user
// may mail to the maker (the mail program opens with it; nothing is sent from here) or copy. Its texts
// follow the language of the log, ErrorLog::sLogTaal.
class WindowSHOWerror : public QDialog {
    Q_OBJECT
public:
    // The open error window, or a new one (which reads the log and its language as it is made).
    static WindowSHOWerror* ImplicitInstance();
    ~WindowSHOWerror() override;

    QPlainTextEdit* TAerrorMessage() const;
    QLabel* LBerror() const;
    QPushButton* PBemail() const;
    QPushButton* PBok() const;
    QPushButton* PBklembord() const;

    // The top-left corner over the main window: centred, then a negative left or top edge set to 0.
    static QPoint Plaats(const QRect& hoofdscherm, const QSize& eigen);
    // The text the buttons hand on: the text area's, with CR LF line ends.
    QString sGetoondeTekst() const;

public slots:
    void PBemail_Action();
    void PBok_Action();
    void PBklembord_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowSHOWerror();
    void Event_Open();

    std::unique_ptr<Ui::WindowSHOWerror> ui;
};
