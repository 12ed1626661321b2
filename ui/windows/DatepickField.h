#pragma once

#include <QString>
#include <QWidget>

// A date shown as text with a calendar icon at its right end. A click opens the calendar just
// below the field, on the field's date; the day picked there becomes the field's date. The date is
// kept as a text yyyy-mm-dd; an empty text becomes today's date when the field is drawn.
class DatepickField : public QWidget {
    Q_OBJECT
public:
    explicit DatepickField(QWidget* parent = nullptr);

    QString sDatum;
    // sDatum, first set to today's date when it is empty (as a paint does).
    QString datum();

    // The years the calendar offers for this field.
    void setJaren(int eerste, int laatste);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int eersteJaar_;
    int laatsteJaar_;
};
