#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class DatepickField;
class QLabel;
class QPushButton;
namespace Ui {
class DateInputWindow;
}

// Asks for one date of the transaction table. Opening copies the prompt (sDialoogTekst) and the
// date yyyy-mm-dd (sDialoogWaarde) into the window and empties both; OK hands the date field's
// text back in sDialoogWaarde with "OK" in sDialoogTekst and accepts. Cancel and the close box hand
// back nothing. The calendar offers the years 2000 to 2099, the years the table can hold.
class DateInputWindow : public QDialog {
    Q_OBJECT
public:
    static DateInputWindow* ImplicitInstance();
    static std::optional<QString> vraag(const QString& prompt, const QString& datum);

    ~DateInputWindow() override;

    QPushButton* PBok() const;
    QPushButton* PBannuleren() const;
    QLabel* LBdialoog() const;
    DatepickField* DatepickFieldDatumAanpassing() const;

    QString antwoord() const { return antwoord_; }

public slots:
    void PBok_Action();
    void PBannuleren_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DateInputWindow();
    void Event_Open();

    std::unique_ptr<Ui::DateInputWindow> ui;
    QString antwoord_;
};
