#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>

#include <memory>

class DatepickCanvas;
class QComboBox;
namespace Ui {
class WindowDatepick;
}

// The calendar: one month under its month and year menus. It opens at DatepickData's position on
// DatepickData's date; a release on a day stores that day in DatepickData::dtDatum and accepts,
// Escape closes it without a pick. Month names follow the interface language.
class WindowDatepick : public QDialog {
    Q_OBJECT
public:
    static WindowDatepick* ImplicitInstance();
    ~WindowDatepick() override;

    QComboBox* PMmaand() const;
    DatepickCanvas* CanvasDate() const;
    QComboBox* PMjaar() const;

    // The first day of the month shown, or the picked day after a pick.
    QDate CURdate() const { return CURdate_; }

public slots:
    void PMmaand_Change();
    void PMjaar_Change() { PMmaand_Change(); }
    void CanvasDate_MouseUp(QPointF point);

private:
    WindowDatepick();
    void Event_Open();

    std::unique_ptr<Ui::WindowDatepick> ui;
    QDate CURdate_;
};
