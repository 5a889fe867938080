// Users: USERS.DTA into UZIVATEL, every value a text.
#include "convert/ConversionStep.h"
#include "convert/Converters.h"
#include "legacy/layouts/Users.h"

namespace convert {

// Reads and writes nothing itself: it returns a description that ImportUsr hands on. Old::Deleted
// appears in it twice, in the test that skips a record and as deletionFlag, so the two have to be
// kept in step.
Conversion UsrConversion() {
    using Old = legacy::layouts::Users;
    // Designated initialisers must follow the order in which Conversion declares its members, or
    // this does not compile.
    return {
        .table = "UZIVATEL",
        .oldFile = Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = false,
        .withMemo = false,
        .waitAfterCopy = false,
        .reindex = false,
        .skip = DroppedWhenDeleted(Old::Deleted),
        .skipReason = LeftOut::Deleted,
        .prepare = {},
        .deletionFlag = Old::Deleted,
        .fields = {
            Copy("USERID", Old::USERID),
            Copy("ADR1", Old::ADR1),
            Copy("ADR2", Old::ADR2),
            Copy("ADR3", Old::ADR3),
            Copy("POZN", Old::POZN),
            // Copied as stored, like every other text: the new version reads it so.
            Copy("PASSWD", Old::PASSWD),
            Copy("TEL", Old::TEL),
            Copy("FAX", Old::FAX),
            Copy("Banka", Old::Banka),
            Copy("CU", Old::CU),
            Copy("RIGHTS", Old::RIGHTS),
        },
    };
}

// The description needs nothing from the job, unlike HdrConversion, which takes the payment
// methods from it.
TableResult ImportUsr(const Job& job, Reporter& reporter) { return ConvertOnItsOwn(job, reporter, UsrConversion()); }

} // namespace convert
