// The reader of an HTTP answer fed with arbitrary bytes, in pieces of a size the input chooses. Besides the
// sanitizers it checks what the reader promises: the body never outgrows the cap, an interim answer is
// never the final one, and the pieces a connection brings the bytes in do not change what is read.
// Input: one byte for the cap, one for the size of the pieces, then the bytes of the connection.

#include "platform/HttpAnswer.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

using platform::HttpAnswerReader;
using Outcome = HttpAnswerReader::Outcome;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const qint64 cap = qint64(data[0]) * 97;
    const qsizetype piece = 1 + data[1] % 64;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    HttpAnswerReader whole(cap);
    whole.take(bytes);
    HttpAnswerReader pieces(cap);
    for (qsizetype at = 0; at < bytes.size() && pieces.outcome() == Outcome::Reading; at += piece) {
        pieces.take(bytes.sliced(at, qMin(piece, bytes.size() - at)));
        check(pieces.body().size() <= cap);
    }
    for (HttpAnswerReader* r : {&whole, &pieces}) {
        check(r->body().size() <= cap);
        r->end();
        check(r->outcome() != Outcome::Reading);
        if (r->outcome() == Outcome::Whole) check(r->status() >= 200 && r->status() <= 999);
        else check(r->body().isEmpty());
        check((r->outcome() == Outcome::Malformed) == !r->problem().isEmpty());
    }
    check(whole.outcome() == pieces.outcome());
    check(whole.status() == pieces.status());
    check(whole.headers() == pieces.headers());
    check(whole.body() == pieces.body());
    return 0;
}
