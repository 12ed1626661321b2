#include "writers/WriterSupport.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <exception>

#if defined(__SSE2__) || defined(_M_X64)
#define KASTREL_SSE2 1
#include <emmintrin.h>
#else
#define KASTREL_SSE2 0
#endif

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Geld.h"
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "platform/FileSync.h"
#include "settings/Publicatie.h"

namespace Exportformaten {

Schrijffout schrijffout(int nummer, std::initializer_list<Melding::Waarde> waarden) {
    return {Melding::sTekst(nummer, waarden)};
}

QString isoValuta(const QString& valuta) {
    const QString v = valuta.trimmed().toUpper();
    const bool iso =
        v.size() == 3 && std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    if (!iso)
        throw schrijffout(1100, {{u"[VALUTA]", valuta}});
    return v;
}

qint64 saldoCenten(const QString& tekst, bool eind) {
    if (tekst.trimmed().isEmpty()) return 0;
    const auto c = Geld::iStriktBedrag(tekst, Geld::Strikt::Saldo);
    if (!c)
        throw schrijffout(eind ? 1102 : 1101, {{u"[BEDRAG]", tekst}});
    return *c;
}

void controleerEindsaldo(qint64 begin, qint64 som) {
    if (Conversie::sSaldo.trimmed().isEmpty()) return;
    const qint64 eind = saldoCenten(Conversie::sSaldo, true);
    if (eind != begin + som)
        throw schrijffout(1110, {{u"[EIND]", Geld::sTekst(eind, u',')},
                                 {u"[BEGIN]", Geld::sTekst(begin, u',')},
                                 {u"[SOM]", Geld::sTekst(begin + som, u',')}});
}

void controleerAantal(int n) {
    if (n < 0 || n > Conversie::sDatum.ubound())
        throw schrijffout(1103, {{u"[AANTAL]", QString::number(n)}});
}

qint64 rijCenten(int r) {
    using namespace Conversie;
    qint64 centen = 0;
    switch (rijfout(r, &centen)) {
    case Rijfout::Geen: break;
    case Rijfout::Boekdatum: throw schrijffout(1104, {{u"[DATUM]", sDatum[r]}});
    case Rijfout::Valutadatum: throw schrijffout(1105, {{u"[DATUM]", sRenteDatum[r]}});
    case Rijfout::Teken: throw schrijffout(1106, {{u"[DC]", sDC[r]}});
    case Rijfout::Bedrag: throw schrijffout(1107, {{u"[BEDRAG]", sBedrag[r]}});
    }
    return centen;
}

Uitvoerbestand::Uitvoerbestand(const QString& pad) : doel_(pad), f_(pad) {
    buffer_.reserve(kBlok + 4096);
}

Uitvoerbestand::~Uitvoerbestand() {
    // The thread uses the descriptor: it ends before the file closes.
    if (sync_) sync_->finish();
    if (!wachtend_.isEmpty() && !klaar_) {
        w_.close();
        Conversie::WachtendWeg(wachtend_);
    }
}

void Uitvoerbestand::open() {
    // A device or pipe would be replaced by a regular file when the temporary file is renamed.
    const QFileInfo doel(doel_);
    if (doel.exists() && !doel.isFile() && !doel.isDir())
        throw Schrijffout{Melding::sTekst(1019, {{u"[BESTAND]", Melding::sPad(doel_)}}),
                          int(QFileDevice::OpenError)};
    bool publicatie = false;
    QString fout;
    wachtend_ = Conversie::sWachtendPad(doel_, &fout, &publicatie);
    if (!publicatie) {
        // Unbuffered: the bytes are gathered here already, and every write then reports its own failure.
        if (!f_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw bestandsfout();
        return;
    }
    if (wachtend_.isEmpty()) throw Schrijffout{fout, int(QFileDevice::OpenError)};
    // The rename at publication must not fail where a direct write would have been refused.
    if (doel.isDir())
        throw Schrijffout{Melding::sTekst(1020, {{u"[BESTAND]", Melding::sPad(doel_)}}),
                          int(QFileDevice::OpenError)};
    if (doel.exists() && !doel.isWritable())
        throw Schrijffout{Melding::sTekst(1021, {{u"[BESTAND]", Melding::sPad(doel_)}}),
                          int(QFileDevice::OpenError)};
    w_.setFileName(wachtend_);
    if (!w_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) throw bestandsfout();
    if (doel.exists()) w_.setPermissions(doel.permissions());
}

void Uitvoerbestand::schrijf(QByteArrayView blok) {
    leeg();
    schrijfAlles(blok);
}

void Uitvoerbestand::sluit() {
    leeg();
    stopSync();
    if (!wachtend_.isEmpty()) {
        if (!w_.flush() || !platform::syncDescriptor(int(w_.handle()))) throw bestandsfout();
        w_.close();
        if (w_.error() != QFileDevice::NoError) throw bestandsfout();
        klaar_ = true;
        Conversie::WachtendKlaar(wachtend_, digest_.noot());
        return;
    }
    // A failed flush must not reach commit(), which would then put the short file in place.
    if (!f_.flush() || !f_.commit()) throw bestandsfout();
}

void Uitvoerbestand::leeg() {
    if (buffer_.isEmpty()) return;
    schrijfAlles(buffer_);
    buffer_.resize(0);  // keeps its capacity
}

void Uitvoerbestand::schrijfAlles(QByteArrayView blok) {
    // A short write (a disk that fills up) sets no error; writing the rest gives the system's reason.
    for (qsizetype gedaan = 0; gedaan < blok.size();) {
        const qint64 n = wachtend_.isEmpty() ? f_.write(blok.data() + gedaan, blok.size() - gedaan)
                                             : w_.write(blok.data() + gedaan, blok.size() - gedaan);
        if (n <= 0) throw bestandsfout();
        gedaan += qsizetype(n);
    }
    if (!wachtend_.isEmpty()) digest_.voegToe(blok);
    // A large file is synced part by part while the rest is made: the sync at the end then waits
    // for the last part only.
    geschreven_ += blok.size();
    if (geschreven_ - aangeboden_ >= kDeelSync) {
        if (!sync_) {
            const QFileDevice& f = wachtend_.isEmpty() ? static_cast<const QFileDevice&>(f_) : w_;
            sync_ = std::make_unique<platform::BackgroundSync>(int(f.handle()));
        }
        sync_->request();
        aangeboden_ = geschreven_;
    }
}

void Uitvoerbestand::stopSync() {
    // A sync of a part that failed may have taken the error the last sync would have reported.
    if (sync_ && !sync_->finish()) throw bestandsfout();
}

Schrijffout Uitvoerbestand::bestandsfout() const {
    const QString waar = QStringLiteral(" (") + Melding::sPad(doel_) + u')';
    const QFileDevice& f = wachtend_.isEmpty() ? static_cast<const QFileDevice&>(f_) : w_;
    // A short write (a full disk, a size limit) can leave the device without an error of its own.
    if (f.error() == QFileDevice::NoError)
        return {Melding::sTekst(1022, {{u"[BESTAND]", Melding::sPad(doel_)}}), int(QFileDevice::WriteError)};
    return {f.errorString() + waar, int(f.error())};
}

char* schrijfCijfers(char* p, quint64 getal, int breedte) {
    char cijfers[24];
    int n = 0;
    do {
        cijfers[n++] = char('0' + getal % 10);
        getal /= 10;
    } while (getal > 0);
    for (int k = n; k < breedte; ++k) *p++ = '0';
    while (n > 0) *p++ = cijfers[--n];
    return p;
}

void voegUtf8Toe(QByteArray& uit, QStringView tekst) {
    const char16_t* t = tekst.utf16();
    const qsizetype n = tekst.size();
    const qsizetype oud = uit.size();
    uit.resize(oud + n);
    char* p = uit.data() + oud;
    char16_t alle = 0;
    qsizetype i = 0;
#if KASTREL_SSE2
    // Eight units at a time: their low bytes are written, their bits gathered for the test below.
    __m128i bits = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i acht = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        bits = _mm_or_si128(bits, acht);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(acht, acht));
    }
    const __m128i hoog = _mm_and_si128(bits, _mm_set1_epi16(short(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(hoog, _mm_setzero_si128())) != 0xFFFF) alle = 0x80;
#endif
    for (; i < n; ++i) {
        alle |= t[i];
        p[i] = char(t[i]);
    }
    if (alle >= 0x80) {
        // Not all ASCII: the converter writes it instead.
        uit.resize(oud);
        uit += tekst.toUtf8();
    }
}

QString splitsPad(const QString& basis, const QString& datum, bool perDag) {
    const QFileInfo fi(basis);
    const QString map = basis.left(basis.size() - fi.fileName().size());
    QString naam = fi.completeBaseName() + u'Y' + datum.left(2) + u'M' + datum.mid(2, 2);
    if (perDag) naam += u'D' + datum.mid(4, 2);
    if (!fi.suffix().isEmpty()) naam += u'.' + fi.suffix();
    return map + naam;
}

void meldSchrijffout(const QString& kop, const Schrijffout& f, int rij) {
    ErrorLog::bFoutGelogd = true;
    ErrorLog::AddError(QStringLiteral("WRITE, BANKTYPE : ") + kop);
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QStringLiteral("Foutcode / naam        : ") + QString::number(f.nummer) +
                       QStringLiteral("  --->  ") + f.tekst);
    // A row read from a file is named by its line there, as the import names it; the table sorts it.
    const int regel = Conversie::iBronRegel[rij] > 0 ? Conversie::iBronRegel[rij] : rij;
    ErrorLog::AddError(QStringLiteral("Regel / row                   : ") + QString::number(regel));
    // The advice about a file open elsewhere or a folder without rights fits file errors only.
    if (f.nummer != 0) {
        ErrorLog::AddError(QString());
        ErrorLog::AddError(Melding::sTekstOf(258, Conversie::sTaalTeksten[258]));
    }
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QString(78, u'-'));
}

bool schrijfOfMeld(const std::function<QString()>& kop, const int& rij, const std::function<void()>& werk) {
    try {
        werk();
        return true;
    } catch (const Schrijffout& f) {
        meldSchrijffout(kop(), f, rij);
    } catch (const std::exception& e) {
        meldSchrijffout(kop(), {QString::fromUtf8(e.what())}, rij);
    }
    return false;
}

}  // namespace Exportformaten
