#pragma once

#include <QByteArray>

// A PayPal activity export in English with a fee on every row, oldest row first: `rijen` payments
// of 10.00 with a fee of 0.01, all in March 2024, the balance starting from 100.00.
inline QByteArray paypalExportMetKosten(int rijen) {
    QByteArray uit = "Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance\n";
    uit.reserve(qsizetype(rijen) * 80 + 80);
    qint64 saldo = 10000;  // cents
    for (int i = 0; i < rijen; ++i) {
        saldo += 999;
        uit += QByteArray::number(1 + i % 28).rightJustified(2, '0') + "/03/2024,10:00,CET,Klant " +
               QByteArray::number(i + 1) + ",General Payment,Completed,EUR,10.00,-0.01,9.99," +
               QByteArray::number(saldo / 100) + '.' + QByteArray::number(saldo % 100).rightJustified(2, '0') + '\n';
    }
    return uit;
}
