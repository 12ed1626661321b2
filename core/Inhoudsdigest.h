#pragma once

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

#include <memory>
#include <optional>

struct XXH3_state_s;

// The digest that recognises a statement by its bytes, fed in pieces of any size, in the form a
// record notes it: "xxh3-128:" and the lowercase hex of the bytes' XXH3-128 (libxxhash, the
// canonical order, high half first). Records of earlier versions note "blake2b-256:" and the hex
// of BLAKE2b-256, or the bare hex of SHA-256; a digest in such a form is taken through Qt's code,
// so that what is seen now compares with what was noted then.
class Inhoudsdigest {
public:
    enum class Vorm { Xxh3_128, Blake2b_256, Sha256 };

    explicit Inhoudsdigest(Vorm vorm = Vorm::Xxh3_128);
    ~Inhoudsdigest();
    Inhoudsdigest(const Inhoudsdigest&) = delete;
    Inhoudsdigest& operator=(const Inhoudsdigest&) = delete;

    void voegToe(QByteArrayView bytes);
    // The digest of everything fed so far, in the form of a record; feeding after it is not allowed.
    QString noot();

    // The form of a noted digest: by its prefix, 64 lowercase hex digits for SHA-256; today's form
    // for anything else (nothing noted, "?").
    static Vorm vormVan(const QString& noot);

private:
    struct Vrij {
        void operator()(XXH3_state_s* s) const;
    };
    Vorm vorm_;
    std::unique_ptr<XXH3_state_s, Vrij> xxh3_;
    std::optional<QCryptographicHash> qt_;  // the earlier forms
};
