// Texts as UTF-8 at the end of a byte buffer: the same bytes as QString::toUtf8, after what the
// buffer held.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <optional>

#include <xxhash.h>

#include "core/Conversie.h"
#include "core/Geld.h"
#include "settings/Publicatie.h"
#include "settings/SettingsDatabase.h"
#include "settings/SqlDb.h"
#include "writers/Mt940Text.h"
#include "writers/WriterSupport.h"

using Exportformaten::voegUtf8Toe;

TEST(WriterSupportTest, Utf8IsAppendedAsTheConverterWritesIt) {
    const QString gevallen[] = {
        QString(),
        QStringLiteral(":61:240115C12,34NTRFNONREF"),
        QString::fromUtf8("Caf\xC3\xA9 de Fran\xC3\xA7" "ais"),
        QString::fromUtf8("\xE2\x82\xAC 12,50 voor \xF0\x9F\x98\x80 en meer"),  // a surrogate pair
        QString(QChar(0xD83D)) + QStringLiteral("los"),                       // a high surrogate alone
        QStringLiteral("aan het eind los") + QChar(0xDE00),
        QString(1, QChar(0x7F)) + QString(1, QChar(0x80)),
    };
    for (const QString& tekst : gevallen) {
        QByteArray uit("vooraf\r\n");
        voegUtf8Toe(uit, tekst);
        EXPECT_EQ(uit, QByteArray("vooraf\r\n") + tekst.toUtf8()) << tekst.toStdString();
    }
}

TEST(WriterSupportTest, Utf8OfAPieceOfALongerText) {
    const QString tekst = QString::fromUtf8("abc \xC3\xA9\xC3\xA9 def");
    QByteArray uit;
    voegUtf8Toe(uit, QStringView(tekst).mid(0, 4));
    voegUtf8Toe(uit, QStringView(tekst).mid(4, 2));
    voegUtf8Toe(uit, QStringView(tekst).mid(6));
    EXPECT_EQ(uit, tekst.toUtf8());
}

// A unit outside ASCII, a control character, a slash or a colon at every place of texts of up to 40
// units: in the first, a middle or the last block of eight, or in the units after the last whole block.
TEST(WriterSupportTest, EveryPlaceOfTheOneUnitThatIsNotPlainIsSeen) {
    const char16_t bijzonder[] = {0x80, 0xE9, 0xFF, 0x100, 0x20AC, 0xFFFD};
    const char16_t besturing[] = {0x00, 0x09, 0x1F, 0x7F, 0x85, 0x9F};
    const char16_t gewoon[] = {0x20, 0x7E, 0xA0, 0x41};  // neither for zonderBesturing
    for (qsizetype lengte = 1; lengte <= 40; ++lengte) {
        const QString basis = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD").left(lengte);
        ASSERT_EQ(Mt940::zonderBesturing(basis).constData(), basis.constData()) << "a plain text is given back as it is";
        for (qsizetype plek = 0; plek < lengte; ++plek) {
            SCOPED_TRACE(testing::Message() << lengte << " units, at " << plek);
            for (const char16_t u : bijzonder) {
                QString tekst = basis;
                tekst[plek] = QChar(u);
                QByteArray uit("x");
                voegUtf8Toe(uit, tekst);
                EXPECT_EQ(uit, "x" + tekst.toUtf8()) << int(u);
            }
            for (const char16_t u : besturing) {
                QString tekst = basis;
                tekst[plek] = QChar(u);
                QString verwacht = basis;
                verwacht[plek] = u' ';
                EXPECT_EQ(Mt940::zonderBesturing(tekst), verwacht) << int(u);
            }
            for (const char16_t u : gewoon) {
                QString tekst = basis;
                tekst[plek] = QChar(u);
                EXPECT_EQ(Mt940::zonderBesturing(tekst), tekst) << int(u);
            }
            // A slash always, a colon only where asked, is replaced.
            QString schuin = basis, dubbel = basis, verwachtSchuin = basis, verwachtDubbel = basis;
            schuin[plek] = u'/';
            dubbel[plek] = u':';
            verwachtSchuin[plek] = u'*';
            verwachtDubbel[plek] = u'.';
            EXPECT_EQ(Mt940::schuinVrij(schuin, false), verwachtSchuin);
            EXPECT_EQ(Mt940::schuinVrij(schuin, true), verwachtSchuin);
            EXPECT_EQ(Mt940::schuinVrij(dubbel, true), verwachtDubbel);
            EXPECT_EQ(Mt940::schuinVrij(dubbel, false).constData(), dubbel.constData());
        }
    }
}

TEST(WriterSupportTest, CentsAsAmountText) {
    const struct {
        qint64 centen;
        const char* tekst;
    } gevallen[] = {{0, "0,00"},       {5, "0,05"},        {100, "1,00"},
                    {123450, "1234,50"}, {-1230, "-12,30"}, {-5, "-0,05"},
                    {999999999999999, "9999999999999,99"}};
    for (const auto& g : gevallen)
        EXPECT_EQ(Geld::sTekst(g.centen, u','), QLatin1String(g.tekst)) << g.centen;
}

// Files larger than the part the disk is asked to start on while writing goes on: what lands under
// the target is every byte in order, written plainly and as a pending file of a publication.
TEST(WriterSupportTest, ALargeFileArrivesWhole) {
    for (const bool alsPublicatie : {false, true}) {
        QTemporaryDir map;
        ASSERT_TRUE(map.isValid());
        Conversie::ResetState();
        ASSERT_TRUE(Conversie::ZetDatabaseSleutel(map.path()));
        ASSERT_TRUE(Conversie::MaakDatabase());
        const QString doel = map.filePath(QStringLiteral("groot.xml"));
        QByteArray verwacht;
        {
            std::optional<Conversie::InstellingenSessie> sessie;
            std::optional<Conversie::Publicatie> publicatie;
            if (alsPublicatie) {
                sessie.emplace();
                publicatie.emplace();
            }
            Exportformaten::Uitvoerbestand uit(doel);
            uit.open();
            for (int i = 0; verwacht.size() < (11 << 20); ++i) {
                // Lines through the buffer, and now and then a block the writer gathered itself.
                const QByteArray regel = "<Ntry nr=\"" + QByteArray::number(i) + "\">" + QByteArray(i % 97, 'x') + "\r\n";
                if (i % 1000 == 999) {
                    const QByteArray blok = regel.repeated(300);
                    uit.schrijf(blok);
                    verwacht += blok;
                } else {
                    uit.buffer() += regel;
                    uit.vol();
                    verwacht += regel;
                }
            }
            uit.sluit();
            if (alsPublicatie) {
                ASSERT_TRUE(sessie->sluit());
                // The record notes the digest of every byte as it was written, through the buffer
                // and past it.
                {
                    SqlDb db = Conversie::OpenDatabase();
                    SqlStatement q = db.prepare("SELECT Inhoud FROM Publicatie");
                    ASSERT_TRUE(q.next());
                    XXH128_canonical_t c;
                    XXH128_canonicalFromHash(&c, XXH3_128bits(verwacht.constData(), size_t(verwacht.size())));
                    EXPECT_EQ(q.text(0).toLatin1(),
                              "xxh3-128:" + QByteArray(reinterpret_cast<const char*>(c.digest), sizeof c.digest).toHex());
                }
                ASSERT_EQ(publicatie->publiceer(), Conversie::Gepubliceerd::Geplaatst);
            }
        }
        QFile f(doel);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << alsPublicatie;
        EXPECT_TRUE(f.readAll() == verwacht) << alsPublicatie;
        EXPECT_EQ(QDir(map.path()).entryList(QStringList{QStringLiteral(".*pending")}, QDir::Hidden | QDir::Files),
                  QStringList());
    }
}
