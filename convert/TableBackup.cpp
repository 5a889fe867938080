#include "convert/TableBackup.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/SystemError.h"
#include "support/Files.h"

namespace convert {
namespace {

const char* const Extensions[] = {".DBF", ".DBT", ".idx"};

} // namespace

std::string NewBackupFolder(const std::string& targetDir) {
    const std::string base = targetDir + "ZALOHA\\" + platform::FormatDateTime("yyyymmdd-hhnnss", platform::Now());
    std::string folder = base;
    for (int n = 2; platform::FolderExists(folder) || platform::FileExists(folder); ++n)
        folder = base + "-" + std::to_string(n);
    return folder + "\\";
}

TableBackup::TableBackup(std::string targetDir, std::string table, std::string backupFolder)
    : backupFolder_(std::move(backupFolder)) {
    for (const char* extension : Extensions) entries_.push_back({targetDir + table + extension, false, ""});
}

bool TableBackup::Save() {
    for (Entry& entry : entries_) entry.existed = platform::FileExists(entry.target);
    for (Entry& entry : entries_) {
        if (!entry.existed) continue;
        const std::string name = entry.target.substr(entry.target.rfind('\\') + 1);
        const std::string copy = backupFolder_ + name;
        if (!platform::CreateFolder(backupFolder_) || !support::CopyDataFile(entry.target, copy) ||
            !platform::CopyFileAttributes(entry.target, copy)) {
            failure_ = platform::LastSystemErrorText();
            platform::DeleteFile(copy);
            Discard();
            return false;
        }
        entry.copy = copy;
    }
    return true;
}

void TableBackup::Discard() {
    RemoveCreatedFiles();
    for (Entry& entry : entries_) {
        if (!entry.copy.empty()) platform::DeleteFile(entry.copy);
        entry.copy.clear();
    }
    DropEmptyFolder();
}

bool TableBackup::Restore() {
    bool restored = true;
    RemoveCreatedFiles();
    for (Entry& entry : entries_) {
        if (entry.copy.empty()) continue;
        if (!platform::RenameFile(entry.copy, entry.target)) {
            failure_ = platform::LastSystemErrorText();
            restored = false;
            continue;
        }
        entry.copy.clear();
    }
    DropEmptyFolder();
    return restored;
}

void TableBackup::RemoveCreatedFiles() {
    for (const Entry& entry : entries_)
        if (!entry.existed && platform::FileExists(entry.target)) platform::DeleteFile(entry.target);
}

// A folder that holds no backup says nothing; the ZALOHA folder above it goes
// too when it is left empty.
void TableBackup::DropEmptyFolder() {
    if (!platform::DeleteEmptyFolder(backupFolder_)) return;
    const std::string withoutSlash = backupFolder_.substr(0, backupFolder_.size() - 1);
    platform::DeleteEmptyFolder(withoutSlash.substr(0, withoutSlash.rfind('\\') + 1));
}

} // namespace convert
