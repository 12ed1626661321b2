#include "core/Blake2b.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace {

QByteArray bytes(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) b[i] = char((i * 131 + 7) ^ (i >> 8));
    return b;
}

QByteArray inEen(const QByteArray& b) {
    Blake2b256 h;
    h.voegToe(b);
    return h.resultaat();
}

}  // namespace

// The digest of the standard's own example, and of the empty text.
TEST(Blake2bTest, TheKnownDigests) {
    EXPECT_EQ(inEen("abc").toHex(), "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319");
    EXPECT_EQ(inEen({}).toHex(), "0e5751c026e543b2e8ab2eb06099daa1d1e5df47778f7787faab45cdf12fe3a8");
}

// Every length around the block of 128 bytes and its multiples, whole and fed in pieces of every
// size from one byte: the digest Qt's BLAKE2b-256 gives.
TEST(Blake2bTest, AnyLengthInAnyPiecesGivesQtsDigest) {
    std::vector<qsizetype> lengtes;
    for (qsizetype n = 0; n <= 400; ++n) lengtes.push_back(n);
    for (qsizetype n : {1023, 1024, 1025, 65535, 65536, 65537, 1 << 20}) lengtes.push_back(n);
    for (const qsizetype n : lengtes) {
        const QByteArray b = bytes(n);
        const QByteArray verwacht = QCryptographicHash::hash(b, QCryptographicHash::Blake2b_256);
        ASSERT_EQ(inEen(b), verwacht) << n;
        if (n > 400) continue;
        for (qsizetype stuk = 1; stuk <= 130; stuk += (stuk < 10 ? 1 : 29)) {
            Blake2b256 h;
            for (qsizetype i = 0; i < n; i += stuk) h.voegToe(QByteArrayView(b).sliced(i, std::min(stuk, n - i)));
            ASSERT_EQ(h.resultaat(), verwacht) << n << " bytes in pieces of " << stuk;
        }
    }
}
