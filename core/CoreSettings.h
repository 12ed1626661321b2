#pragma once

#include <QHash>
#include <QString>

// What the core reads of the settings and the reference data. The settings layer installs the real
// source; tests fill a ManualSettings by hand.
class CoreSettings {
public:
    virtual ~CoreSettings() = default;
    // Value of a key in a section of the settings file ("" when absent).
    virtual QString iniValue(int section, const QString& key) const = 0;
    // BIC of a Dutch or Belgian IBAN ("" when unknown).
    virtual QString bicFromIban(const QString& iban) const = 0;
};

class ManualSettings : public CoreSettings {
public:
    QString iniValue(int section, const QString& key) const override {
        return values.value(QString::number(section) + key.toUpper());
    }
    QString bicFromIban(const QString& iban) const override { return bics.value(iban); }

    void setIni(int section, const QString& key, const QString& value) {
        values.insert(QString::number(section) + key.toUpper(), value);
    }
    QHash<QString, QString> values;
    QHash<QString, QString> bics;  // whole IBAN -> BIC
};

CoreSettings& coreSettings();
void setCoreSettings(CoreSettings* settings);
