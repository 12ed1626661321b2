/*
 * Runs each workbook load through a table of four reader functions and turns the numbered reason
 * that comes back into a message. The load functions pass a small lambda to metLezers, which asks
 * kiesLezers for the table, calls the right reader and hands the result to explain. All loads
 * share one table pointer, either set through setReaders or taken from the module when a load
 * finds it null. Setting it before the first load therefore keeps the module from being loaded.
 * When there is no table, no reader runs and the result carries only an error text.
 */
#include "import/Workbook.h"

#include <string>

#include "core/Meldingen.h"
#include "platform/ProgramModule.h"

namespace Conversie::workbook {

namespace {

// Not owned here: the table must stay valid for as long as loads may follow. Null means that no
// readers are chosen yet.
const Readers* lezers = nullptr;

// The readers, loaded from the module at first use; null with the reason in `fout`.
const Readers* kiesLezers(QString& fout) {
    // A table once found serves every later load. After a failure the pointer is still null, so
    // the next load tries the module again.
    if (lezers) return lezers;
    std::string reden;
    if (void* entry = platform::loadModuleEntry("kastrel-werkmap.so", "kastrel_werkmap_lezers", &reden))
        lezers = reinterpret_cast<const Readers* (*)()>(entry)();
    // Holds both when the module gives no entry and when the entry itself returns null.
    if (!lezers)
        fout = Melding::sTekst(456, {{u"[FOUT]", QString::fromStdString(reden)}});
    return lezers;
}

// `lees` gets a table that is never null and returns the reader's result. Without readers the
// result keeps ok false and Reason::None, with the text from kiesLezers in `error`; explain has no
// part in it, since that text is no numbered reason.
template <class Lees>
LoadResult metLezers(Lees lees) {
    QString fout;
    if (const Readers* r = kiesLezers(fout)) {
        LoadResult result = lees(*r);
        // Runs after a successful load too: with Reason::None it leaves `error` as the reader set
        // it.
        explain(result);
        return result;
    }
    LoadResult result;
    result.error = fout;
    return result;
}

}  // namespace

// Keeps the pointer, not a copy of the table. Null makes the next load turn to the module again.
void setReaders(const Readers* readers) { lezers = readers; }

// Only `error` is written; ok, part and detail stay as the reader left them. The switch has no
// default, so a compiler that checks enum switches can point out a new Reason without a case; such
// a reason would leave `error` unchanged.
void explain(LoadResult& result) {
    const QString deel = Melding::sZichtbaar(result.part);
    const QString detail = Melding::sZichtbaar(result.detail);
    const QString cellen = QString::number(kMaxCells);
    // The import knows a binary workbook that is none by this sentence, in every language.
    const QString geenXls = QStringLiteral("It is not a xls file. ");
    switch (result.reason) {
    case Reason::None: return;
    case Reason::EncryptedXlsx: result.error = Melding::sTekst(482); return;
    case Reason::OutOfMemory: result.error = Melding::sTekst(483); return;
    case Reason::TooManyTexts:
        result.error = Melding::sTekst(484, {{u"[AANTAL]", QString::number(kMaxTexts)},
                                             {u"[TEKENS]", QString::number(kMaxTextChars)}});
        return;
    case Reason::TooManyTextNames:
        result.error = Melding::sTekst(1230, {{u"[TEKENS]", QString::number(kMaxTextChars)}});
        return;
    case Reason::TooManyAttributes:
        result.error = Melding::sTekst(485, {{u"[DEEL]", deel}, {u"[AANTAL]", QString::number(kMaxAttributes)}});
        return;
    case Reason::LongAttribute:
        result.error = Melding::sTekst(486, {{u"[DEEL]", deel}, {u"[AANTAL]", QString::number(kMaxAttributeBytes)}});
        return;
    // From here to EncryptedPackage the message starts with geenXls, whose closing blank parts it
    // from the numbered text. Damaged goes without it: that file was recognised as a binary
    // workbook.
    case Reason::NotXls: result.error = geenXls + Melding::sTekst(496); return;
    case Reason::NotCompoundFile: result.error = geenXls + Melding::sTekst(416, {{u"[FOUT]", detail}}); return;
    case Reason::NoWorkbookStream: result.error = geenXls + Melding::sTekst(417); return;
    case Reason::OldBiff: result.error = geenXls + Melding::sTekst(349, {{u"[VERSIE]", detail}}); return;
    case Reason::EncryptedXls: result.error = geenXls + Melding::sTekst(347); return;
    case Reason::EncryptedPackage: result.error = geenXls + Melding::sTekst(482); return;
    case Reason::Damaged: result.error = Melding::sTekst(344, {{u"[FOUT]", detail}}); return;
    // The path goes to sPad from result.detail itself, not from the copy that went through
    // sZichtbaar.
    case Reason::FileMissing:
        result.error = Melding::sTekst(466, {{u"[BESTAND]", Melding::sPad(result.detail)}});
        return;
    case Reason::CannotOpen: result.error = Melding::sTekst(467, {{u"[FOUT]", detail}}); return;
    // The number comes from the reader in `detail`, while UnpacksTooLarge below takes its limit
    // from a constant.
    case Reason::TooLarge: result.error = Melding::sTekst(464, {{u"[AANTAL]", detail}}); return;
    case Reason::NoSheet: result.error = Melding::sTekst(348); return;
    case Reason::TooManyCells: result.error = Melding::sTekst(345, {{u"[AANTAL]", cellen}}); return;
    case Reason::UsedRangeTooLarge: result.error = Melding::sTekst(346, {{u"[AANTAL]", cellen}}); return;
    case Reason::NotZip: result.error = Melding::sTekst(468); return;
    case Reason::ZipDirectoryDamaged: result.error = Melding::sTekst(469); return;
    case Reason::UnpacksTooLarge:
        result.error = Melding::sTekst(465, {{u"[AANTAL]", QString::number(kMaxWorkbookBytes)}});
        return;
    case Reason::PartTooLarge:
        result.error = Melding::sTekst(475, {{u"[DEEL]", deel}, {u"[GROOTTE]", detail},
                                             {u"[AANTAL]", QString::number(kMaxXlsxPartBytes)}});
        return;
    case Reason::PartMissing: result.error = Melding::sTekst(476, {{u"[DEEL]", deel}}); return;
    case Reason::PartCannotOpen: result.error = Melding::sTekst(477, {{u"[DEEL]", deel}}); return;
    case Reason::PartDamaged: result.error = Melding::sTekst(478, {{u"[DEEL]", deel}}); return;
    case Reason::PartChecksum: result.error = Melding::sTekst(479, {{u"[DEEL]", deel}}); return;
    case Reason::PartLarger: result.error = Melding::sTekst(480, {{u"[DEEL]", deel}}); return;
    // Message 481 is the frame for XML that is not valid. Here its [FOUT] is what the parser said;
    // the cases for faults the reader finds itself fill it with a numbered message of their own
    // through wTekst.
    case Reason::NoValidXml: result.error = Melding::sTekst(481, {{u"[DEEL]", deel}, {u"[FOUT]", detail}}); return;
    case Reason::XmlCharReference:
        result.error = Melding::sTekst(481, {{u"[DEEL]", deel}, Melding::wTekst(u"[FOUT]", 1220, {{u"[TEKEN]", detail}})});
        return;
    case Reason::XmlElementOpen:
        result.error = Melding::sTekst(481, {{u"[DEEL]", deel}, Melding::wTekst(u"[FOUT]", 1221, {{u"[ELEMENT]", detail}})});
        return;
    case Reason::XmlEndTagMismatch: {
        // Names hold no blank: the end tag's, then the open element's.
        const qsizetype blank = detail.indexOf(u' ');
        // With detail "b a" the blank is at 1: left(1) gives the end tag "b" and mid(2) the open
        // element "a".
        result.error = Melding::sTekst(481, {{u"[DEEL]", deel},
                                             Melding::wTekst(u"[FOUT]", 1222, {{u"[EINDE]", detail.left(blank)},
                                                                               {u"[ELEMENT]", detail.mid(blank + 1)}})});
        return;
    }
    case Reason::XmlTooDeep:
        result.error = Melding::sTekst(481, {{u"[DEEL]", deel},
                                             Melding::wTekst(u"[FOUT]", 1223, {{u"[AANTAL]", QString::number(kMaxXmlDepth)}})});
        return;
    case Reason::XmlNoElement:
        result.error = Melding::sTekst(481, {{u"[DEEL]", deel}, Melding::wTekst(u"[FOUT]", 1224)});
        return;
    case Reason::XmlUnknownEntity:
        result.error = Melding::sTekst(481, {{u"[DEEL]", deel}, Melding::wTekst(u"[FOUT]", 1320, {{u"[VERWIJZING]", detail}})});
        return;
    case Reason::XmlNoUtf8:
        result.error = Melding::sTekst(481, {{u"[DEEL]", deel}, Melding::wTekst(u"[FOUT]", 1321, {{u"[POSITIE]", detail}})});
        return;
    case Reason::XmlAfterRoot:
        result.error = Melding::sTekst(481, {{u"[DEEL]", deel}, Melding::wTekst(u"[FOUT]", 1322, {{u"[TEKST]", detail}})});
        return;
    case Reason::LongReferencedRun:
        result.error =
            Melding::sTekst(1323, {{u"[DEEL]", deel}, {u"[AANTAL]", QString::number(kMaxReferencedRun)}});
        return;
    case Reason::LongCellText:
        result.error = Melding::sTekst(1324, {{u"[CEL]", detail}, {u"[AANTAL]", QString::number(kMaxCellChars)}});
        return;
    // These three differ only in the inner message, so they share the choice of the outer one
    // below.
    case Reason::CellTwice:
    case Reason::CellBack:
    case Reason::RowBack: {
        // Two names hold no blank: the cell or row, then the earlier one.
        const qsizetype blank = detail.indexOf(u' ');
        // "C3 E3" gives C3 and E3. A detail with one name has no blank: left(-1) is then the whole
        // text, and `vorige` is set empty because mid(0) would repeat that name.
        const QString eerste = detail.left(blank), vorige = blank < 0 ? QString() : detail.mid(blank + 1);
        const Melding::Waarde fout =
            result.reason == Reason::CellTwice ? Melding::wTekst(u"[FOUT]", 1325, {{u"[CEL]", detail}})
            : result.reason == Reason::CellBack
                ? Melding::wTekst(u"[FOUT]", 1326, {{u"[CEL]", eerste}, {u"[VORIGE]", vorige}})
                : Melding::wTekst(u"[FOUT]", 1327, {{u"[RIJ]", eerste}, {u"[VORIGE]", vorige}});
        // An .xls has no parts: its sheet is named.
        result.error = result.part.isEmpty() ? Melding::sTekst(1328, {fout})
                                             : Melding::sTekst(481, {{u"[DEEL]", deel}, fout});
        return;
    }
    case Reason::RowOutside: result.error = Melding::sTekst(487, {{u"[ADRES]", detail}}); return;
    case Reason::CellOutside: result.error = Melding::sTekst(488, {{u"[ADRES]", detail}}); return;
    case Reason::ColumnOutside: result.error = Melding::sTekst(489); return;
    case Reason::SharedTablesTwice: result.error = Melding::sTekst(1231, {{u"[DEEL]", deel}}); return;
    case Reason::MissingText: result.error = Melding::sTekst(495, {{u"[NR]", detail}}); return;
    }
}

// The lambda may capture by reference because metLezers calls it before returning.
LoadResult loadXls(const QString& path) {
    return metLezers([&](const Readers& r) { return r.xls(path); });
}

LoadResult loadXlsx(const QString& path) {
    return metLezers([&](const Readers& r) { return r.xlsx(path); });
}

// Pointer and size go to the reader as they are, so the bytes must stay in place until the call
// returns.
LoadResult loadXlsData(const std::uint8_t* data, std::size_t size) {
    return metLezers([&](const Readers& r) { return r.xlsData(data, size); });
}

LoadResult loadXlsxData(const std::uint8_t* data, std::size_t size) {
    return metLezers([&](const Readers& r) { return r.xlsxData(data, size); });
}

// Anything but Kind::Xls goes to the .xlsx reader, so a new Kind would need a branch here.
LoadResult load(const QString& path, Kind kind) { return kind == Kind::Xls ? loadXls(path) : loadXlsx(path); }

}  // namespace Conversie::workbook
