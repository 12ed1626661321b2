// The settings file as outside bytes: a file is decoded only without loss (its bytes are its text in
// one of the encodings, after that encoding's byte-order mark or none), a file that is not leaves the
// table as it was, any file loads into the table without overrunning it, every key reads the first
// line that holds it, and what is saved from it loads back to the same text.
#include "core/Conversie.h"
#include "settings/IniFile.h"

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kGetoetst = 64;

void moet(bool waar) {
    if (!waar) std::abort();
}

// The value of a key by the plain scan of the key rule.
QString zoek(const QString& sleutel) {
    const QString voorvoegsel = QStringLiteral("1") + sleutel + u'=';
    for (int i = 0; i <= Conversie::iINIlaatsteRegel; ++i)
        if (Conversie::sINIregels[i].startsWith(voorvoegsel, Qt::CaseInsensitive))
            return Conversie::sINIregels[i].mid(voorvoegsel.size());
    return {};
}

QStringList regelsInGebruik() {
    QStringList r;
    for (int i = 0; i <= Conversie::iINIlaatsteRegel; ++i) r << Conversie::sINIregels[i];
    return r;
}

// Whether the bytes are exactly the text in one of the encodings, with or without its mark.
bool zonderVerlies(const QByteArray& bytes, const QString& tekst) {
    const struct {
        QStringConverter::Encoding e;
        const char* merk;
    } vormen[] = {{QStringConverter::Utf8, "\xEF\xBB\xBF"},
                  {QStringConverter::Utf16LE, "\xFF\xFE"},
                  {QStringConverter::Utf16BE, "\xFE\xFF"}};
    for (const auto& v : vormen) {
        QStringEncoder encoder(v.e);
        const QByteArray b = encoder(tekst);
        if (bytes == b || bytes == QByteArray(v.merk) + b) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool klaar = (Conversie::ResetState(), true);
    (void)klaar;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList voor = regelsInGebruik();
    const std::optional<QString> tekst = Conversie::sINItekst(bytes);
    if (tekst) moet(!tekst->contains(QChar(u'\0')) && zonderVerlies(bytes, *tekst));
    bool onleesbaar = false;
    const bool geladen = Conversie::INIladenUitBytes(bytes, QStringLiteral("kastrel.ini"), &onleesbaar);
    moet(onleesbaar == !tekst);
    if (onleesbaar) moet(!geladen && regelsInGebruik() == voor);
    moet(Conversie::iINIlaatsteRegel >= -1 && Conversie::iINIlaatsteRegel <= Conversie::kMaxINIregels);
    for (int i = 0; i <= Conversie::iINIlaatsteRegel; ++i) {
        const QString& regel = Conversie::sINIregels[i];
        moet(!regel.isEmpty() && QStringLiteral("0123").contains(regel[0]));
        moet(!regel.contains(u'\r') && !regel.contains(u'\n'));
        const qsizetype is = regel.indexOf(u'=');
        // Keys in ASCII (of the first lines, to keep each run short): the index and the plain scan
        // must agree.
        if (i < kGetoetst && regel[0] == u'1' && is > 1) {
            const QString sleutel = regel.mid(1, is - 1);
            bool ascii = true;
            for (QChar c : sleutel) ascii = ascii && c.unicode() < 0x80;
            if (ascii) moet(Conversie::sINIlees(sleutel, 1) == zoek(sleutel));
        }
    }
    const QByteArray bewaard = Conversie::INIinhoud();
    moet(QString::fromUtf8(bewaard).toUtf8() == bewaard);
    moet(Conversie::sINItekst(bewaard).has_value());
    Conversie::INIladenUitBytes(bewaard, QStringLiteral("kastrel.ini"));
    moet(Conversie::INIinhoud() == bewaard);
    return 0;
}
