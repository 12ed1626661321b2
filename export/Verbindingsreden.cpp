/*
 * Turns the reason code of a failed HTTP request into a numbered message with its placeholders
 * filled in. wVerbindingsreden picks the message by that code, and sVerbindingsfout sets the
 * result inside a sentence that names the service. Text from the answer's detail or reason is
 * masked and shortened before it enters a placeholder.
 */
#include "export/Verbindingsreden.h"

#include "export/ServiceAnswers.h"
#include "platform/HttpClient.h"

using platform::HttpReason;

Melding::Waarde wVerbindingsreden(QStringView naam, const platform::HttpResponse& a, const QStringList& geheimen) {
    // Masked once, ahead of the switch, so that the branches put `detail` and not the raw a.detail
    // into a message; the raw field only serves to see whether there is a detail at all.
    const QString detail = sAdresInMelding(a.detail, geheimen);
    const QString status = QString::number(a.status);
    const QString methode = QString::fromLatin1(a.method);
    const QString aantal = QString::number(a.limit);
    switch (a.why) {
    case HttpReason::UnsupportedMethod: return Melding::wTekst(naam, 1260, {{u"[METHODE]", detail}});
    case HttpReason::AddressRefused: return Melding::wTekst(naam, 1261, {{u"[ADRES]", detail}});
    case HttpReason::RedirectRefused: return Melding::wTekst(naam, 1262, {{u"[ADRES]", detail}});
    case HttpReason::Deadline:
        // For a deadline the limit counts milliseconds: 2500 is shown as "2.5" and 30000 as "30".
        return Melding::wTekst(naam, 1263, {{u"[SECONDEN]", QString::number(double(a.limit) / 1000.0)}});
    case HttpReason::TooLarge: return Melding::wTekst(naam, 1264, {{u"[AANTAL]", aantal}});
    case HttpReason::RedirectNotResent:
        if (a.detail.isEmpty()) return Melding::wTekst(naam, 1266, {{u"[STATUS]", status}, {u"[METHODE]", methode}});
        return Melding::wTekst(naam, 1265, {{u"[STATUS]", status}, {u"[ADRES]", detail},
                                            {u"[METHODE]", methode}});
    case HttpReason::RedirectElsewhere:
        return Melding::wTekst(naam, 1267, {{u"[STATUS]", status}, {u"[ADRES]", detail}});
    case HttpReason::TooManyRedirects: return Melding::wTekst(naam, 1268, {{u"[AANTAL]", aantal}});
    case HttpReason::ConnectionRefused: return Melding::wTekst(naam, 1269, {{u"[ADRES]", detail}});
    case HttpReason::ConnectionClosed: return Melding::wTekst(naam, 1270);
    case HttpReason::HostNotFound: return Melding::wTekst(naam, 1271, {{u"[ADRES]", detail}});
    case HttpReason::Tls: return Melding::wTekst(naam, 1272, {{u"[FOUT]", detail}});
    case HttpReason::NotHttp: return Melding::wTekst(naam, 1430);
    // These two have no message of their own and leave the switch for the general one below, which
    // falls back on a.reason when there is no detail.
    case HttpReason::OtherNetwork:
    case HttpReason::None: break;
    }
    // The network library's own text, as it gives it.
    return Melding::wTekst(naam, 1273, {{u"[FOUT]", a.detail.isEmpty() ? sAdresInMelding(a.reason, geheimen) : detail}});
}

QString sVerbindingsfout(const QString& dienst, const platform::HttpResponse& a, const QStringList& geheimen) {
    return Melding::sTekst(1274, {{u"[DIENST]", dienst}, wVerbindingsreden(u"[FOUT]", a, geheimen)});
}
