#pragma once

#include <QImage>
#include <QWidget>

// A transparent area that draws one picture centred in it, shrunk to fit when it is too large.
class LogoCanvas : public QWidget {
    Q_OBJECT
public:
    explicit LogoCanvas(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
