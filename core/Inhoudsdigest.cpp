/*
 * Computes a digest piece by piece and writes it as text that tells its own form. The form chosen
 * at construction fills exactly one of two states, xxHash's or Qt's, and feeding and reading go by
 * which one is there. Reading the form back from a noted text lets a caller build a matching
 * digest and compare the two strings.
 */
#include "core/Inhoudsdigest.h"

#include <xxhash.h>
#if defined(__x86_64__)
#define XXH_DISPATCH_DISABLE_REPLACE
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <new>

namespace {

constexpr QLatin1StringView kXxh3("xxh3-128:");
constexpr QLatin1StringView kBlake2b("blake2b-256:");

// On x86-64 the library takes the widest vector unit the processor has (a third of the instructions
// of its SSE2 code on AVX2).
void voegXxh3Toe(XXH3_state_t* s, const char* p, size_t n) {
#if defined(__x86_64__)
    XXH3_128bits_update_dispatch(s, p, n);
#else
    XXH3_128bits_update(s, p, n);
#endif
}

}  // namespace

void Inhoudsdigest::Vrij::operator()(XXH3_state_s* s) const { XXH3_freeState(s); }

Inhoudsdigest::Inhoudsdigest(Vorm vorm) : vorm_(vorm) {
    if (vorm_ == Vorm::Xxh3_128) {
        xxh3_.reset(XXH3_createState());
        // When the reset fails, xxh3_ already owns the state, so the throw does not leak it.
        if (!xxh3_ || XXH3_128bits_reset(xxh3_.get()) != XXH_OK) throw std::bad_alloc();
    } else {
        qt_.emplace(vorm_ == Vorm::Blake2b_256 ? QCryptographicHash::Blake2b_256 : QCryptographicHash::Sha256);
    }
}

Inhoudsdigest::~Inhoudsdigest() = default;

void Inhoudsdigest::voegToe(QByteArrayView bytes) {
    // An empty piece leaves the digest unchanged, and a null data pointer never reaches the
    // library.
    if (bytes.isEmpty()) return;
    if (xxh3_)
        voegXxh3Toe(xxh3_.get(), bytes.data(), size_t(bytes.size()));
    else
        qt_->addData(bytes);
}

QString Inhoudsdigest::noot() {
    if (!xxh3_) {
        const QString hex = QString::fromLatin1(qt_->result().toHex());
        return vorm_ == Vorm::Blake2b_256 ? kBlake2b + hex : hex;
    }
    XXH128_canonical_t c;
    // The canonical form fixes the byte order, so the 32 hex digits are the same on any processor.
    XXH128_canonicalFromHash(&c, XXH3_128bits_digest(xxh3_.get()));
    return kXxh3 + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(c.digest), sizeof c.digest).toHex());
}

Inhoudsdigest::Vorm Inhoudsdigest::vormVan(const QString& noot) {
    if (noot.startsWith(kXxh3)) return Vorm::Xxh3_128;
    if (noot.startsWith(kBlake2b)) return Vorm::Blake2b_256;
    if (noot.size() == 64 &&
        std::all_of(noot.begin(), noot.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }))
        return Vorm::Sha256;
    return Vorm::Xxh3_128;
}
