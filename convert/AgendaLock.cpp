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

platform::Result AgendaLock::Enter(const std::string& targetDir) {
    Leave();
    if (!platform::FolderExists(targetDir)) return {};
    const auto& texts = Texts();
    const std::string path = AgendaLockPath(targetDir);
    const std::string folder = BackupRoot(targetDir);
    // Another run may remove an empty ZALOHA just as this one makes it: a few tries.
    platform::Expected<platform::FileLock::Acquired> acquired = platform::Result::Failure(path, {});
    platform::Result made;
    for (int attempt = 0; attempt < 3 && !acquired; ++attempt) {
        made = platform::CreateFolder(folder);
        acquired = lock_.Acquire(path);
    }
    if (acquired == platform::FileLock::Acquired::Locked) {
        targetDir_ = targetDir;
        return {};
    }
    std::string refusal;
    if (acquired)
        refusal = texts.agendaBusy + platform::ShownPath(targetDir) + texts.agendaBusyEnd;
    // Without its folder the lock file is only missing: the folder's failure is the reason.
    else if (!made)
        refusal = BackupRootRefusal(targetDir, made);
    else
        refusal = texts.lockFailed + platform::ShownPath(targetDir) + texts.lockFileWord + platform::ShownPath(path) +
                  texts.cannotCreate + acquired.Status().What();
    // Left when another run's lock or backups are in it.
    platform::Drop(platform::DeleteEmptyFolder(BackupRoot(targetDir)), platform::Dropped::Tidying);
    return platform::Result::Failure(path, std::move(refusal));
}

void AgendaLock::Leave() {
    if (!lock_.Held()) return;
    lock_.Release();
    platform::Drop(platform::DeleteEmptyFolder(BackupRoot(targetDir_)), platform::Dropped::Tidying);
    targetDir_.clear();
}

} // namespace convert
