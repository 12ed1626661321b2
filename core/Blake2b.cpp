/*
 * Computes a 32-byte BLAKE2b digest over input that arrives in pieces. voegToe cuts the pieces
 * into 128-byte blocks for comprimeer, which mixes each into the eight words of h_ in twelve
 * rounds. One block, possibly full, is held back until more input comes, because the last one must
 * be compressed with a flag that only resultaat sets. geteld_ has to include a block's bytes
 * before that block is compressed.
 */
#include "core/Blake2b.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr std::array<std::uint64_t, 8> kIV = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL,
                                              0xa54ff53a5f1d36f1ULL, 0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL,
                                              0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};

// Rows 10 and 11 repeat rows 0 and 1, so the round number indexes the table directly, without a
// modulo.
constexpr unsigned char kSigma[12][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
};

// n must lie in 1..63: with 0 the left shift would be by 64, which is undefined.
constexpr std::uint64_t rotr(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

std::uint64_t leesLE(const unsigned char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t w;
        // Copying the bytes works at any alignment; voegToe passes pointers into the caller's
        // buffer.
        std::memcpy(&w, p, sizeof w);
        return w;
    } else {
        std::uint64_t w = 0;
        for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
        return w;
    }
}

constexpr std::size_t kDigest = 32;

// One mixing step on four words of the state, with every place known when compiled.
template <int A, int B, int C, int D>
inline void g(std::uint64_t (&v)[16], std::uint64_t x, std::uint64_t y) {
    v[A] = v[A] + v[B] + x;
    v[D] = rotr(v[D] ^ v[A], 32);
    v[C] = v[C] + v[D];
    v[B] = rotr(v[B] ^ v[C], 24);
    v[A] = v[A] + v[B] + y;
    v[D] = rotr(v[D] ^ v[A], 16);
    v[C] = v[C] + v[D];
    v[B] = rotr(v[B] ^ v[C], 63);
}

template <int R>
inline void ronde(std::uint64_t (&v)[16], const std::uint64_t (&m)[16]) {
    constexpr const unsigned char* s = kSigma[R];
    g<0, 4, 8, 12>(v, m[s[0]], m[s[1]]);
    g<1, 5, 9, 13>(v, m[s[2]], m[s[3]]);
    g<2, 6, 10, 14>(v, m[s[4]], m[s[5]]);
    g<3, 7, 11, 15>(v, m[s[6]], m[s[7]]);
    g<0, 5, 10, 15>(v, m[s[8]], m[s[9]]);
    g<1, 6, 11, 12>(v, m[s[10]], m[s[11]]);
    g<2, 7, 8, 13>(v, m[s[12]], m[s[13]]);
    g<3, 4, 9, 14>(v, m[s[14]], m[s[15]]);
}

template <std::size_t... R>
inline void rondes(std::uint64_t (&v)[16], const std::uint64_t (&m)[16], std::index_sequence<R...>) {
    (ronde<int(R)>(v, m), ...);
}

}  // namespace

Blake2b256::Blake2b256() : h_(kIV) {
    // The parameter block: digest length, no key, fan-out and depth 1.
    h_[0] ^= 0x01010000ULL ^ kDigest;
}

void Blake2b256::comprimeer(const unsigned char* blok, bool laatste) {
    std::uint64_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = leesLE(blok + 8 * i);
    std::uint64_t v[16];
    for (int i = 0; i < 8; ++i) {
        v[i] = h_[size_t(i)];
        v[i + 8] = kIV[size_t(i)];
    }
    v[12] ^= geteld_;  // the count of a statement stays far below 2^64 bytes: its high word is 0
    if (laatste) v[14] = ~v[14];
    rondes(v, m, std::make_index_sequence<12>());
    for (int i = 0; i < 8; ++i) h_[size_t(i)] ^= v[i] ^ v[i + 8];
}

void Blake2b256::voegToe(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = std::size_t(bytes.size());
    // An empty view may hold a null pointer, which must not reach memcpy.
    if (n == 0) return;
    // A full waiting block is compressed once more follows; the last block is compressed last.
    if (inBlok_ > 0) {
        const std::size_t erbij = std::min(n, blok_.size() - inBlok_);
        std::memcpy(blok_.data() + inBlok_, p, erbij);
        inBlok_ += erbij;
        p += erbij;
        n -= erbij;
        if (n == 0) return;
        geteld_ += blok_.size();
        comprimeer(blok_.data(), false);
        inBlok_ = 0;
    }
    // Strictly greater, so that an exact multiple leaves its last block waiting: 256 bytes
    // compress one block and keep 128, 300 compress two and keep 44.
    while (n > blok_.size()) {
        geteld_ += blok_.size();
        comprimeer(p, false);
        p += blok_.size();
        n -= blok_.size();
    }
    std::memcpy(blok_.data(), p, n);
    inBlok_ = n;
}

// Pads the waiting bytes with zeros but counts only the real ones. With nothing fed, one zero
// block with count 0 is compressed. The call changes h_ and geteld_, so a second one would not
// repeat the digest.
QByteArray Blake2b256::resultaat() {
    geteld_ += inBlok_;
    std::memset(blok_.data() + inBlok_, 0, blok_.size() - inBlok_);
    comprimeer(blok_.data(), true);
    QByteArray uit(qsizetype(kDigest), Qt::Uninitialized);
    // Words go out low byte first: byte 10 is bits 16 to 23 of h_[1]. h_[4] to h_[7] are dropped.
    for (std::size_t i = 0; i < kDigest; ++i) uit[qsizetype(i)] = char(h_[i / 8] >> (8 * (i % 8)));
    return uit;
}
