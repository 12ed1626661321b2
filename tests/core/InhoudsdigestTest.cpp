#include "core/Inhoudsdigest.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <cstdint>

namespace {

// The test buffer of libxxhash's own self-check: byte i is the top byte of 2654435761 times
// 11400714785074694797 to the power i (modulo 2^64).
QByteArray proefbuffer(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    std::uint64_t gen = 2654435761U;
    for (qsizetype i = 0; i < n; ++i) {
        b[i] = char(gen >> 56);
        gen *= 11400714785074694797ULL;
    }
    return b;
}

QString inEen(QByteArrayView b, Inhoudsdigest::Vorm vorm = Inhoudsdigest::Vorm::Xxh3_128) {
    Inhoudsdigest d(vorm);
    d.voegToe(b);
    return d.noot();
}

QString inStukken(QByteArrayView b, qsizetype stuk, Inhoudsdigest::Vorm vorm = Inhoudsdigest::Vorm::Xxh3_128) {
    Inhoudsdigest d(vorm);
    for (qsizetype i = 0; i < b.size(); i += stuk) d.voegToe(b.sliced(i, std::min(stuk, b.size() - i)));
    return d.noot();
}

}  // namespace

// The library's known XXH3-128 values (seed 0) over its test buffer, one length in every range its
// code treats apart (up to 3, 8, 16, 128, 240 bytes, one block, several blocks), whole and fed in
// pieces of every size that crosses those ranges.
TEST(InhoudsdigestTest, TheLibrarysKnownDigestsWholeAndInPieces) {
    struct Geval {
        qsizetype lengte;
        const char* noot;  // high half, then low half
    };
    const Geval gevallen[] = {
        {0, "xxh3-128:99aa06d3014798d86001c324468d497f"},
        {1, "xxh3-128:a6cd5e9392000f6ac44bdff4074eecdb"},
        {6, "xxh3-128:082afe0b8162d12a3e7039bdda43cfc6"},
        {12, "xxh3-128:6e3efd8fc7802b18061a192713f69ad9"},
        {24, "xxh3-128:0ce966e4678d37611e7044d28b1b901d"},
        {48, "xxh3-128:a002ac4e5478227ef942219aed80f67b"},
        {81, "xxh3-128:4952f58181ab00425e8bafb9f95fb803"},
        {222, "xxh3-128:337e09641b948717f1aebd597cec6b3a"},
        {403, "xxh3-128:1b6de21e332dd73dcdeb804d65c6dea4"},
        {512, "xxh3-128:18d2d110dcc9bca1617e49599013cb6b"},
        {2048, "xxh3-128:f736557fd47073a5dd59e2c3a5f038e0"},
        {2240, "xxh3-128:ccb134fbfa7ce49d6e73a90539cf2948"},
        {2367, "xxh3-128:e89c0f6ff369b427cb37aeb9e5d361ed"},
    };
    for (const Geval& g : gevallen) {
        const QByteArray b = proefbuffer(g.lengte);
        EXPECT_EQ(inEen(b), QLatin1StringView(g.noot)) << g.lengte;
        for (const qsizetype stuk : {1, 2, 3, 7, 16, 63, 64, 65, 239, 241, 1024, 1025})
            EXPECT_EQ(inStukken(b, stuk), QLatin1StringView(g.noot)) << g.lengte << " bytes in pieces of " << stuk;
    }
    EXPECT_EQ(inEen("abc"), u"xxh3-128:06b05ab6733a618578af5f94892f3950");
}

// A statement of many megabytes in the writer's pieces of 64 KiB and in odd ones: one digest, and
// one byte changed anywhere changes it.
TEST(InhoudsdigestTest, ALargeFileInAnyPiecesAndOneByteChanged) {
    QByteArray b = proefbuffer(3 << 20);
    const QString heel = inEen(b);
    EXPECT_EQ(inStukken(b, 1 << 16), heel);
    EXPECT_EQ(inStukken(b, 100003), heel);
    for (const qsizetype plek : {qsizetype(0), qsizetype(1 << 16), b.size() - 1}) {
        QByteArray ander = b;
        ander[plek] = char(ander[plek] ^ 1);
        EXPECT_NE(inEen(ander), heel) << plek;
    }
}

// The earlier forms, as their records note them: BLAKE2b-256 (its standard's own example) after
// its name, SHA-256 as bare hex; in pieces too.
TEST(InhoudsdigestTest, TheEarlierFormsAsTheirRecordsNoteThem) {
    using V = Inhoudsdigest::Vorm;
    EXPECT_EQ(inEen("abc", V::Blake2b_256), u"blake2b-256:bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319");
    EXPECT_EQ(inEen({}, V::Blake2b_256), u"blake2b-256:0e5751c026e543b2e8ab2eb06099daa1d1e5df47778f7787faab45cdf12fe3a8");
    EXPECT_EQ(inEen("abc", V::Sha256), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const QByteArray b = proefbuffer(1000);
    EXPECT_EQ(inStukken(b, 129, V::Blake2b_256),
              QStringLiteral("blake2b-256:") + QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Blake2b_256).toHex()));
    EXPECT_EQ(inStukken(b, 63, V::Sha256),
              QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex()));
}

// The form of a noted digest, and what a start takes for a note of none.
TEST(InhoudsdigestTest, TheFormOfANote) {
    using V = Inhoudsdigest::Vorm;
    const struct {
        const char* noot;
        V vorm;
    } gevallen[] = {
        {"xxh3-128:06b05ab6733a618578af5f94892f3950", V::Xxh3_128},
        {"blake2b-256:bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319", V::Blake2b_256},
        {"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", V::Sha256},
        {"", V::Xxh3_128},
        {"?", V::Xxh3_128},
        // Not 64 lowercase hex digits: no SHA-256 of an earlier record.
        {"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", V::Xxh3_128},
        {"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015a", V::Xxh3_128},
    };
    for (const auto& g : gevallen) EXPECT_EQ(Inhoudsdigest::vormVan(QLatin1StringView(g.noot)), g.vorm) << g.noot;
}
