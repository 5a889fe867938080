// Stock movements: HISTORY.DTA into POHYBY, or the archive HISTORY.arc into
// POHYBY_ARC; the movement's date-time gives both DATUM and CAS.
#include "convert/ConversionStep.h"
#include "convert/Converters.h"
#include "legacy/layouts/History.h"

namespace convert {

Conversion HstConversion(bool archive) {
    using Old = legacy::layouts::History;
    return {
        .table = archive ? "POHYBY_ARC" : "POHYBY",
        .oldFile = archive ? Old::ArchiveFileName : Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = true,
        .withMemo = false,
        .waitAfterCopy = true,
        .reindex = false,
        // A movement without its item is never taken, whatever the job says.
        .skip = [](OldRecord r, bool) { return legacy::layouts::IsEmpty(r, Old::POLOZKA); },
        .skipReason = LeftOut::WithoutItem,
        .prepare = {},
        .deletionFlag = std::nullopt,
        .fields = {
            Copy("POLOZKA", Old::POLOZKA),
            Copy("CDOKL", Old::CDOKL),
            Copy("POPIS", Old::POPIS),
            Copy("FIRMA", Old::FIRMA),
            Copy("AUTOR", Old::AUTOR),
            Copy("SKLAD", Old::SKLAD),
            Copy("JEDN", Old::JEDN),
            Copy("typM", Old::typM),
            Copy("POZN", Old::POZN),
            Copy("TYPD", Old::TYPD),
            Copy("TYPP", Old::TYPP),
            Copy("FLAG", Old::FLAG),
            Copy("DATUM", Old::DATUM),
            Copy("CAS", TimeOfDay{Old::DATUM}),
            Copy("NC", Old::NC),
            Copy("MC", Old::MC),
            Copy("PC", Old::PC),
            Copy("KS", Old::KS),
            Copy("DC", Old::DC),
            Copy("DN", Old::DN),
        },
    };
}

TableResult ImportHst(const Job& job, Reporter& reporter, bool archive) {
    return ConvertOnItsOwn(job, reporter, HstConversion(archive));
}

} // namespace convert
