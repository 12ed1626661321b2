/*
 * Gives the core one object that answers its setting lookups through sINIlees and its BIC lookups
 * through sBICuitIBAN.
 */
#include "settings/CoreSettingsSource.h"

#include "core/CoreSettings.h"
#include "settings/IniFile.h"
#include "settings/ReferenceData.h"

namespace {

class SettingsSource : public CoreSettings {
public:
    QString iniValue(int section, const QString& key) const override { return Conversie::sINIlees(key, section); }
    QString bicFromIban(const QString& iban) const override { return BICcodes::sBICuitIBAN(iban); }
};

}  // namespace

void InstallCoreSettings() {
    // Static because setCoreSettings receives its address, which must stay valid after this
    // function returns.
    static SettingsSource source;
    setCoreSettings(&source);
}
