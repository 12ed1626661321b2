#pragma once

#include <QWidget>

// The calendar's month block: the weekday header and the day numbers of one month, drawn on the
// window's white. A release is reported with its point; the window decides what it picks.
class DatepickCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DatepickCanvas(QWidget* parent = nullptr);

    // The month to draw: the column of day 1 (Monday 0) and the number of days.
    void setMonth(int startDag, int dagen);
    int startDag() const { return startDag_; }
    int dagen() const { return dagen_; }

signals:
    void released(QPointF point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int startDag_ = 0;
    int dagen_ = 0;
};
