#include "import/Workbook.h"

#include <string>

#include "core/Meldingen.h"
#include "platform/ProgramModule.h"

namespace Conversie::workbook {

namespace {

const Readers* lezers = nullptr;

// The readers, loaded from the module at first use; null with the reason in `fout`.
const Readers* kiesLezers(QString& fout) {
    if (lezers) return lezers;
    std::string reden;
    if (void* entry = platform::loadModuleEntry("kastrel-werkmap.so", "kastrel_werkmap_lezers", &reden))
        lezers = reinterpret_cast<const Readers* (*)()>(entry)();
    if (!lezers)
        fout = Melding::sTekst(456, {{u"[FOUT]", QString::fromStdString(reden)}});
    return lezers;
}

template <class Lees>
LoadResult metLezers(Lees lees) {
    QString fout;
    if (const Readers* r = kiesLezers(fout)) {
        LoadResult result = lees(*r);
        explain(result);
        return result;
    }
    LoadResult result;
    result.error = fout;
    return result;
}

}  // namespace

void setReaders(const Readers* readers) { lezers = readers; }

void explain(LoadResult& result) {
    const QString deel = Melding::sZichtbaar(result.part);
    switch (result.reason) {
    case Reason::None: return;
    case Reason::EncryptedXlsx: result.error = Melding::sTekst(482); return;
    case Reason::OutOfMemory: result.error = Melding::sTekst(483); return;
    case Reason::TooManyTexts:
        result.error = Melding::sTekst(484, {{u"[AANTAL]", QString::number(kMaxTexts)},
                                             {u"[TEKENS]", QString::number(kMaxTextChars)}});
        return;
    case Reason::TooManyAttributes:
        result.error = Melding::sTekst(485, {{u"[DEEL]", deel}, {u"[AANTAL]", QString::number(kMaxAttributes)}});
        return;
    case Reason::LongAttribute:
        result.error = Melding::sTekst(486, {{u"[DEEL]", deel}, {u"[AANTAL]", QString::number(kMaxAttributeBytes)}});
        return;
    }
}

LoadResult loadXls(const QString& path) {
    return metLezers([&](const Readers& r) { return r.xls(path); });
}

LoadResult loadXlsx(const QString& path) {
    return metLezers([&](const Readers& r) { return r.xlsx(path); });
}

LoadResult loadXlsData(const std::uint8_t* data, std::size_t size) {
    return metLezers([&](const Readers& r) { return r.xlsData(data, size); });
}

LoadResult loadXlsxData(const std::uint8_t* data, std::size_t size) {
    return metLezers([&](const Readers& r) { return r.xlsxData(data, size); });
}

LoadResult load(const QString& path, Kind kind) { return kind == Kind::Xls ? loadXls(path) : loadXlsx(path); }

}  // namespace Conversie::workbook
