// Stock movements: HISTORY.DTA into POHYBY, or the archive HISTORY.arc into
// POHYBY_ARC; the movement's date-time gives both DATUM and CAS.
#include "app/MainKonv.h"
#include "convert/ConversionStep.h"
#include "dbf/dbTable.h"
#include "legacy/layouts/History.h"
#include "platform/Locale.h"

void TMainKonvDlg::ImportHst(bool archive) {
    using Old = legacy::layouts::History;
    using legacy::layouts::Get;
    convert::Convert(*this, {
        .table = archive ? "POHYBY_ARC" : "POHYBY",
        .oldFile = archive ? Old::ArchiveFileName : Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = true,
        .withMemo = false,
        .waitAfterCopy = true,
        .reindex = false,
        // A movement without its item is never taken, whatever the user chose.
        .skip = [](convert::OldRecord r, bool) { return legacy::layouts::IsEmpty(r, Old::POLOZKA); },
        .prepare = {},
        .deletionFlag = std::nullopt,
        .copy =
            [](convert::OldRecord r, std::int32_t, dbTable& t) {
                t.SetFieldStr("POLOZKA", Get(r, Old::POLOZKA));
                t.SetFieldStr("CDOKL", Get(r, Old::CDOKL));
                t.SetFieldStr("POPIS", Get(r, Old::POPIS));
                t.SetFieldStr("FIRMA", Get(r, Old::FIRMA));
                t.SetFieldStr("AUTOR", Get(r, Old::AUTOR));
                t.SetFieldStr("SKLAD", Get(r, Old::SKLAD));
                t.SetFieldStr("JEDN", Get(r, Old::JEDN));
                t.SetFieldStr("typM", Get(r, Old::typM));
                t.SetFieldStr("POZN", Get(r, Old::POZN));
                t.SetFieldStr("TYPD", Get(r, Old::TYPD));
                t.SetFieldStr("TYPP", Get(r, Old::TYPP));
                t.SetFieldStr("FLAG", Get(r, Old::FLAG));
                const double moment = Get(r, Old::DATUM);
                t.SetFieldDate("DATUM", moment);
                t.SetFieldStr("CAS", platform::LongTimeText(moment));
                t.SetFieldFloat("NC", Get(r, Old::NC));
                t.SetFieldFloat("MC", Get(r, Old::MC));
                t.SetFieldFloat("PC", Get(r, Old::PC));
                t.SetFieldFloat("KS", Get(r, Old::KS));
                t.SetFieldFloat("DC", Get(r, Old::DC));
                t.SetFieldInt("DN", Get(r, Old::DN));
            },
    });
}
