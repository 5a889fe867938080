#include "convert/AgendaLock.h"

#include "convert/ConvertTexts.h"
#include "convert/TableBackup.h"
#include "platform/Folders.h"
#include "platform/Dropped.h"
#include "platform/Path.h"

namespace convert {

std::string AgendaLockPath(const std::string& targetDir) { return BackupRoot(targetDir) + "PREVOD.LCK"; }

std::string BackupRootRefusal(const std::string& targetDir, const platform::Result& made) {
    const auto& texts = Texts();
    const std::string folder = BackupRoot(targetDir);
    return texts.lockFailed + platform::ShownPath(targetDir) + texts.lockFolderWord +
           platform::ShownPath(folder.substr(0, folder.size() - 1)) + texts.cannotCreate + made.What();
}

AgendaLock::~AgendaLock() { Leave(); }

bool AgendaLock::Enter(const std::string& targetDir) {
    Leave();
    refusal_.clear();
    if (!platform::FolderExists(targetDir)) return true;
    const auto& texts = Texts();
    const std::string path = AgendaLockPath(targetDir);
    const std::string folder = BackupRoot(targetDir);
    // Another run may remove an empty ZALOHA just as this one makes it: a few tries.
    auto result = platform::FileLock::Result::Failed;
    platform::Result made;
    for (int attempt = 0; attempt < 3 && result == platform::FileLock::Result::Failed; ++attempt) {
        made = platform::CreateFolder(folder);
        result = lock_.Acquire(path);
    }
    switch (result) {
        case platform::FileLock::Result::Locked: targetDir_ = targetDir; return true;
        case platform::FileLock::Result::Busy:
            refusal_ = texts.agendaBusy + platform::ShownPath(targetDir) + texts.agendaBusyEnd;
            break;
        case platform::FileLock::Result::Failed:
            // Without its folder the lock file is only missing: the folder's failure is the reason.
            if (!made)
                refusal_ = BackupRootRefusal(targetDir, made);
            else
                refusal_ = texts.lockFailed + platform::ShownPath(targetDir) + texts.lockFileWord +
                           platform::ShownPath(path) + texts.cannotCreate + lock_.Failure().What();
            break;
    }
    // Left when another run's lock or backups are in it.
    platform::Drop(platform::DeleteEmptyFolder(BackupRoot(targetDir)), platform::Dropped::Tidying);
    return false;
}

void AgendaLock::Leave() {
    if (!lock_.Held()) return;
    lock_.Release();
    platform::Drop(platform::DeleteEmptyFolder(BackupRoot(targetDir_)), platform::Dropped::Tidying);
    targetDir_.clear();
}

} // namespace convert
