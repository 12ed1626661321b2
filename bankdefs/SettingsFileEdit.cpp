#include "bankdefs/SettingsFileEdit.h"

#include "core/Host.h"
#include "core/Meldingen.h"
#include "platform/RegularFile.h"
#include "settings/IniFile.h"
#include "settings/SettingsFolder.h"

#include <QDir>

#include <optional>

namespace Upgrade {

namespace {

// Vertical tabs become carriage returns; a line feed without its carriage return gets one.
QByteArray bestandsTekst(const QString& tekst) {
    QString uit;
    uit.reserve(tekst.size() + tekst.size() / 16);
    QChar vorige;
    for (QChar c : tekst) {
        if (c == QChar(11)) c = QChar(13);
        if (c == u'\n' && vorige != QChar(13)) uit += QChar(13);
        uit += c;
        vorige = c;
    }
    return uit.toUtf8();
}

}  // namespace

Bewerking BewerkInstellingenbestand(const Mappen& mappen, const QString& bestand, const Editor& editor) {
    const QString pad = QDir::fromNativeSeparators(bestand);
    QByteArray inhoud;
    platform::Opened gevonden;
    if (platform::entryAt(pad) != platform::Entry::None) {
        const std::optional<QByteArray> gelezen = platform::readRegular(pad, &gevonden);
        if (!gelezen) {
            host().message(
                Melding::sTekst(411, {{u"[BESTAND]", Melding::sPad(pad)}, Conversie::wReden(u"[FOUT]", pad, gevonden)}));
            return Bewerking::NietGelezen;
        }
        inhoud = *gelezen;
    }
    // The text in the file's own encoding: bytes that are no text are not shown (saving what the
    // editor made of them would lose the settings).
    const std::optional<QString> gelezen = Conversie::sINItekst(inhoud);
    if (!gelezen) {
        host().message(Melding::sTekst(371, {{u"[BESTAND]", Melding::sPad(pad)}}));
        return Bewerking::NietGelezen;
    }

    const std::optional<QString> bewerkt = editor(*gelezen);
    if (!bewerkt) return Bewerking::Geannuleerd;

    if (!platform::writeRegular(pad, bestandsTekst(*bewerkt), platform::Replace::File, &gevonden)) {
        host().message(
            Melding::sTekst(412, {{u"[BESTAND]", Melding::sPad(pad)}, Conversie::wReden(u"[FOUT]", pad, gevonden)}));
        return Bewerking::NietOpgeslagen;
    }

    Conversie::INIladen(QDir::toNativeSeparators(pad));
    UpgradeInstellingen(mappen);
    host().message(QString::fromUtf8(kHerstartMelding));
    return Bewerking::Opgeslagen;
}

}  // namespace Upgrade
