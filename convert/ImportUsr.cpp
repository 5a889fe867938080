// Users: USERS.DTA into UZIVATEL, every value a text.
#include "app/MainKonv.h"
#include "convert/ConversionStep.h"
#include "dbf/dbTable.h"
#include "legacy/layouts/Users.h"

void TMainKonvDlg::ImportUsr() {
    using Old = legacy::layouts::Users;
    using legacy::layouts::Get;
    convert::Convert(*this, {
        .table = "UZIVATEL",
        .oldFile = Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = false,
        .withMemo = false,
        .waitAfterCopy = false,
        .reindex = false,
        .skip = convert::DroppedWhenDeleted(Old::Deleted),
        .prepare = {},
        .deletionFlag = Old::Deleted,
        .copy =
            [](convert::OldRecord r, std::int32_t, dbTable& t) {
                t.SetFieldStr("USERID", Get(r, Old::USERID));
                t.SetFieldStr("ADR1", Get(r, Old::ADR1));
                t.SetFieldStr("ADR2", Get(r, Old::ADR2));
                t.SetFieldStr("ADR3", Get(r, Old::ADR3));
                t.SetFieldStr("POZN", Get(r, Old::POZN));
                // Copied as stored, like every other text: the new version reads it so.
                t.SetFieldStr("PASSWD", Get(r, Old::PASSWD));
                t.SetFieldStr("TEL", Get(r, Old::TEL));
                t.SetFieldStr("FAX", Get(r, Old::FAX));
                t.SetFieldStr("Banka", Get(r, Old::Banka));
                t.SetFieldStr("CU", Get(r, Old::CU));
                t.SetFieldStr("RIGHTS", Get(r, Old::RIGHTS));
            },
    });
}
