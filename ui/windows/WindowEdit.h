#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class WindowEdit;
}

// A plain text editor. The caller puts the text into TAedit and runs the window modally; OK sets
// bEditOpgeslagen, hands the text back in sEditTekst and accepts; Annuleren and the close box drop
// the changes. Return breaks the line and Escape does nothing.
class WindowEdit : public QDialog {
    Q_OBJECT
public:
    static WindowEdit* ImplicitInstance();
    // One whole edit of `tekst`: the edited text after OK, nothing otherwise.
    static std::optional<QString> bewerk(const QString& tekst);

    ~WindowEdit() override;

    QPlainTextEdit* TAedit() const;
    QPushButton* PBannuleren() const;
    QPushButton* PBok() const;
    QLabel* LBinfo() const;

public slots:
    void PBannuleren_Action();
    void PBok_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WindowEdit();

    std::unique_ptr<Ui::WindowEdit> ui;
    QSize ontwerp_;
    QRect tekstvak_, annuleren_, ok_;
};
