/*
 * Checks, opening steps and log lines for converting one old file into a DBF table. The two target
 * checks report their own refusal and return false, so a caller has only to stop. OpenOldFile
 * yields the record count that bounds the walk over the old records, and TakeRecord handles one
 * record of that walk, counting in the table's account what it leaves out. The line builders
 * return text and leave the showing to their caller, while ReportCannotOpen shows its two lines
 * itself.
 */
#include "convert/RecordSteps.h"

#include "convert/ConvertTexts.h"
#include "dbf/dbTable.h"
#include "legacy/Table.h"
#include "platform/Dropped.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/FileNames.h"

namespace convert {

std::string MissingFields(const dbTable& target, const Conversion& c) {
    std::string missing;
    for (const FieldCopy& copy : c.fields) {
        // A field number above zero means that the target has the field; zero or less puts the
        // name on the list.
        if (target.FieldNo(copy.field) > 0) continue;
        if (missing.find(copy.field) != std::string::npos) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(copy.field);
    }
    return missing;
}

bool HasEveryField(const dbTable& target, const Conversion& c, const std::string& targetPath, Reporter& reporter,
                   Refusal refusal) {
    const std::string missing = MissingFields(target, c);
    if (missing.empty()) return true;
    const auto& texts = Texts();
    // Only the box depends on `refusal`; the log line below is written for a run and a trial
    // alike.
    if (refusal == Refusal::LoggedAndShown)
        reporter.ShowMessage(texts.missingFieldsOf + platform::ShownPath(targetPath) + texts.missingFields + missing +
                             ". " + texts.tableUnchanged);
    reporter.ShowState(texts.missingFieldsLine + c.table + ".DBF" + texts.lacksFields + missing);
    return false;
}

bool HasReadableIndex(const dbTable& target, const Conversion& c, Reporter& reporter, Refusal refusal) {
    const platform::Result& failure = target.IndexReadFailure();
    // A Result is true on success, so despite the name a true `failure` means that reading the
    // index raised no error.
    if (failure) return true;
    const auto& texts = Texts();
    if (refusal == Refusal::LoggedAndShown)
        reporter.ShowMessage(texts.indexFileWord + platform::ShownPath(target.IndexFileName()) +
                             texts.indexUnreadable + failure.What() + ".\n" + texts.tableUnchanged);
    reporter.ShowState(UnreadableIndexLine(c, failure));
    return false;
}

std::optional<std::int32_t> OpenOldFile(const Job& job, Reporter& reporter, const Conversion& c,
                                        legacy::Table& source) {
    const auto& texts = Texts();
    // The folder and the name are joined as they stand, so SourceDir must already end with a
    // separator.
    const std::string sourcePath = job.SourceDir + c.oldFile;
    // Whether the file is there and can be read is asked below, in the log's words:
    // binding opens it only to measure it, which the opening below does again.
    // Nobody may write it meanwhile: records added or taken then would be missed.
    source.Settings.KeepWritersOut = true;
    platform::Drop(source.Init(sourcePath, c.recordSize, false, c.useIndexList), platform::Dropped::RedoneLater);
    // Asked before Open, so that a missing file is logged as not found and not as unreadable.
    if (!platform::FileExists(sourcePath)) {
        reporter.ShowState(texts.oldFileLine + c.oldFile + texts.notFound);
        return std::nullopt;
    }
    if (platform::Result opened = source.Open(); !opened) {
        reporter.ShowState(texts.oldFileLine + c.oldFile + texts.cannotRead + ": " + opened.What());
        return std::nullopt;
    }
    const platform::Expected<std::int32_t> count = source.RecCount();
    if (!count) {
        reporter.ShowState(texts.oldFileLine + c.oldFile + texts.cannotRead);
        return std::nullopt;
    }
    // An old file without records gives 0, which still counts as opened: callers must test whether
    // there is a value, not whether the number is zero.
    return *count;
}

std::uint8_t* TakeRecord(RecordSource& records, const Conversion& c, const Job& job, std::int32_t recNo,
                         TableAccount& account) {
    std::uint8_t* record = records.Read(recNo);
    if (!record) {
        account.Leave(LeftOut::Unreadable);
        return nullptr;
    }
    // The skip test must come before prepare: it judges the bytes as they were read, and prepare
    // gets the same buffer and may change it. Either function may be absent from a conversion.
    if (c.skip && c.skip(record, job.leaveOutDeleted)) {
        account.Leave(c.skipReason);
        return nullptr;
    }
    if (c.prepare) c.prepare(record);
    return record;
}

void ReportCannotOpen(Reporter& reporter, const Conversion& c, const platform::Result& why) {
    const auto& texts = Texts();
    reporter.ShowState(texts.cannotOpenLine + c.table + ".DBF" + texts.cannotOpen);
    reporter.ShowState(texts.reasonLine + why.Reason());
}

std::vector<std::string> TableFilePaths(const Job& job, const Conversion& c) {
    std::vector<std::string> paths;
    for (const char* extension : {".DBF", ".DBT", ".idx"}) paths.push_back(job.TargetDir + c.table + extension);
    return paths;
}

std::string HeldElsewhereLine(const std::string& file) {
    const auto& texts = Texts();
    return texts.oldFileLine + support::BareFileName(file) + texts.openElsewhereLine;
}

std::string UnreadableIndexLine(const Conversion& conversion, const platform::Result& failure) {
    const auto& texts = Texts();
    return texts.indexLine + conversion.table + ".idx" + texts.indexUnreadableLine + failure.What();
}

std::string KeylessIndexLine(const Conversion& conversion, bool removed, bool trial) {
    const auto& texts = Texts();
    // Two flags choose one of four endings: trial with removed false, for example, takes
    // keylessWouldMarkOnly, and a run with removed true takes keylessRemoved.
    const std::string& what = trial ? (removed ? texts.keylessWouldRemove : texts.keylessWouldMarkOnly)
                                    : (removed ? texts.keylessRemoved : texts.keylessMarksOnly);
    return texts.indexLine + conversion.table + ".idx" + texts.keyless + what;
}

std::string MendedLine(std::int64_t count, bool trial) {
    const auto& texts = Texts();
    // With a count of 12, a trial puts the number between two texts, and a run puts it last, after
    // mendedLine.
    return trial ? texts.wouldMend + Decimal(count) + texts.wouldMendAs : texts.mendedLine + Decimal(count);
}

} // namespace convert
