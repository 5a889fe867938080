#include "convert/ConversionStep.h"

#include <vector>

#include "convert/ConvertTexts.h"
#include "convert/ProgressPace.h"
#include "dbf/dbTable.h"
#include "legacy/Table.h"
#include "platform/File.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "support/Timing.h"

namespace convert {
namespace {

constexpr std::int32_t WaitAfterCopyMs = 200;

// A missing target is made from its empty template. A target .DBF without its
// .DBT is left alone: it then opens read-only, as a damaged table should.
void CopyTemplateWhenMissing(const Job& job, const Conversion& c, const std::string& targetPath) {
    if (platform::FileExists(targetPath)) return;
    const std::string templatePath = job.TemplateDir + c.table + ".DBF";
    if (!platform::FileExists(templatePath)) return;
    support::CopyDataFile(templatePath, targetPath);
    if (c.withMemo) support::CopyDataFile(job.TemplateDir + c.table + ".DBT", job.TargetDir + c.table + ".DBT");
    if (c.waitAfterCopy) support::Delay(WaitAfterCopyMs);
}

// Every field that the converter writes must be in the target; one message names
// the ones that are not, before anything is changed.
bool HasEveryField(const dbTable& target, const Conversion& c, const std::string& targetPath) {
    std::string missing;
    for (const FieldCopy& copy : c.fields) {
        if (target.FieldNo(copy.field) > 0) continue;
        if (missing.find(copy.field) != std::string::npos) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(copy.field);
    }
    if (missing.empty()) return true;
    const auto& texts = Texts();
    platform::Ui().messageBox(texts.missingFieldsOf + targetPath + texts.missingFields + missing + ". " +
                              texts.tableUnchanged);
    return false;
}

} // namespace

std::function<bool(OldRecord, bool)> DroppedWhenDeleted(legacy::layouts::ByteSlot flag) {
    return [flag](OldRecord record, bool leaveOutDeleted) {
        return leaveOutDeleted && legacy::layouts::Get(record, flag) != 0;
    };
}

Outcome Convert(const Job& job, Reporter& reporter, const Conversion& c) {
    const std::string targetPath = job.TargetDir + c.table + ".DBF";
    CopyTemplateWhenMissing(job, c, targetPath);

    // Both objects close their files when they go out of scope, so an exception
    // that ends the conversion leaves nothing open.
    dbTable target;
    if (!target.Init(targetPath, false)) {
        platform::Ui().messageBox(Texts().initFailed);
        return Outcome::NotConverted;
    }
    if (!HasEveryField(target, c, targetPath)) return Outcome::NotConverted;
    if (job.overwrite && !target.Zap()) return Outcome::NotConverted;

    legacy::Table source;
    source.Init(job.SourceDir + c.oldFile, c.recordSize, false, c.useIndexList);
    source.Open();
    target.Open();

    std::vector<std::uint8_t> record(static_cast<std::size_t>(c.recordSize));
    std::int32_t count = 0;
    bool stopped = false;
    const std::int32_t recordCount = source.RecCount();
    ProgressPace progress(reporter, recordCount);
    for (std::int32_t recNo = 0; recNo < recordCount; ++recNo) {
        if (reporter.StopRequested()) {
            stopped = true;
            break;
        }
        progress.Done(recNo);
        // A record that could not be read is left out: the buffer would still hold
        // the record before it.
        if (!source.ReadRec(recNo, record.data())) continue;
        if (c.skip && c.skip(record.data(), job.leaveOutDeleted)) continue;
        if (c.prepare) c.prepare(record.data());
        target.AppendBlank();
        if (c.deletionFlag) target.SetDeleted(legacy::layouts::Get(record.data(), *c.deletionFlag) != 0);
        for (const FieldCopy& copy : c.fields) WriteField(target, copy.field, copy.value(record.data(), recNo));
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
    if (!stopped) progress.Finished();

    source.Close();
    target.Close();
    if (c.reindex) target.Reindex();
    if (stopped) return Outcome::Stopped;
    reporter.ShowState(count, "");
    return Outcome::Converted;
}

} // namespace convert
