#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class TextInputWindow;
}

// Asks for one text. Opening copies the prompt (sDialoogTekst) and the value (sDialoogWaarde) into
// the window and empties both; OK, or Return in the text, hands the text back in sDialoogWaarde
// with "OK" in sDialoogTekst and accepts the dialog. Cancel and the close box hand back nothing.
// Line breaks never reach the value: Return confirms instead of breaking the line, and a pasted
// line break is dropped.
class TextInputWindow : public QDialog {
    Q_OBJECT
public:
    // The open window, or a new one made from the hand-over texts of this moment. Closing
    // destroys it.
    static TextInputWindow* ImplicitInstance();
    // One whole exchange: the entered text when the user confirmed, nothing otherwise.
    static std::optional<QString> vraag(const QString& prompt, const QString& waarde);

    ~TextInputWindow() override;

    QPushButton* PBok() const;
    QPushButton* PBannuleren() const;
    QLabel* LBdialoog() const;
    QPlainTextEdit* TFinput() const;

    // The confirmed text (also left in sDialoogWaarde).
    QString antwoord() const { return antwoord_; }

public slots:
    void PBok_Action();
    void PBannuleren_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TextInputWindow();
    void Event_Open();

    std::unique_ptr<Ui::TextInputWindow> ui;
    QString antwoord_;
};
