#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

// BLAKE2b with a digest of 32 bytes and no key (RFC 7693), fed in pieces of any size: the same
// digest as QCryptographicHash::Blake2b_256, in portable code that runs at a steady speed.
class Blake2b256 {
public:
    Blake2b256();
    void voegToe(QByteArrayView bytes);
    // The digest of everything fed so far; feeding after it is not allowed.
    QByteArray resultaat();

private:
    void comprimeer(const unsigned char* blok, bool laatste);

    std::array<std::uint64_t, 8> h_;
    std::uint64_t geteld_ = 0;  // bytes compressed so far
    std::array<unsigned char, 128> blok_{};
    std::size_t inBlok_ = 0;  // bytes waiting in blok_; a full block waits until more comes
};
