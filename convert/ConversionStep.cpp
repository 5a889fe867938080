#include "convert/ConversionStep.h"

#include <QCheckBox>
#include <vector>

#include "app/MainKonv.h"
#include "convert/ConvertTexts.h"
#include "dbf/dbTable.h"
#include "legacy/Table.h"
#include "platform/File.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "support/Timing.h"

namespace convert {
namespace {

constexpr std::int32_t WaitAfterCopyMs = 200;
constexpr int OverwriteItem = 0;  // rgAkce: "přepsat existující"

// A missing target is made from its empty template. A target .DBF without its
// .DBT is left alone: it then opens read-only, as a damaged table should.
void CopyTemplateWhenMissing(const TMainKonvDlg& window, const Conversion& c, const std::string& targetPath) {
    if (platform::FileExists(targetPath)) return;
    const std::string templatePath = window.TemplateDir + c.table + ".DBF";
    if (!platform::FileExists(templatePath)) return;
    support::CopyDataFile(templatePath, targetPath);
    if (c.withMemo) support::CopyDataFile(window.TemplateDir + c.table + ".DBT", window.TargetDir + c.table + ".DBT");
    if (c.waitAfterCopy) support::Delay(WaitAfterCopyMs);
}

} // namespace

std::function<bool(OldRecord, bool)> DroppedWhenDeleted(legacy::layouts::ByteSlot flag) {
    return [flag](OldRecord record, bool justData) { return justData && legacy::layouts::Get(record, flag) != 0; };
}

void Convert(TMainKonvDlg& window, const Conversion& c) {
    const std::string targetPath = window.TargetDir + c.table + ".DBF";
    CopyTemplateWhenMissing(window, c, targetPath);

    // Both objects close their files when they go out of scope, so an exception
    // that ends the conversion leaves nothing open.
    dbTable target;
    if (!target.Init(targetPath, false)) {
        platform::Ui().messageBox(Texts().initFailed);
        return;
    }
    if (window.rgAkceItemIndex() == OverwriteItem && !target.Zap()) return;

    legacy::Table source;
    source.Init(window.lblDataText() + c.oldFile, c.recordSize, false, c.useIndexList);
    source.Open();
    target.Open();

    const bool justData = window.chbJustData->isChecked();
    std::vector<std::uint8_t> record(static_cast<std::size_t>(c.recordSize));
    std::int32_t count = 0;
    const std::int32_t recordCount = source.RecCount();
    for (std::int32_t recNo = 0; recNo < recordCount; ++recNo) {
        // A record that could not be read is left out: the buffer would still hold
        // the record before it.
        if (!source.ReadRec(recNo, record.data())) continue;
        if (c.skip && c.skip(record.data(), justData)) continue;
        if (c.prepare) c.prepare(record.data());
        target.AppendBlank();
        if (c.deletionFlag) target.SetDeleted(legacy::layouts::Get(record.data(), *c.deletionFlag) != 0);
        c.copy(record.data(), recNo, target);
        // Only what reached the file is reported as done. A record that could
        // not be written (a full disk) would stay behind as a blank live record;
        // it is left as a blank deleted one instead.
        if (target.Post()) {
            ++count;
        } else if (target.RecNo > 0) {
            target.BlankRecord();
            target.SetDeleted(true);
            target.Post();
        }
    }

    source.Close();
    target.Close();
    if (c.reindex) target.Reindex();
    window.ShowState(count, "");
}

} // namespace convert
