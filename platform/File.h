#pragma once
// A file handle with Windows sharing semantics on every host. Paths are Windows
// form (see Path.h). Reads and writes are positioned; a short transfer is a failure.
// A failure gives the system's words for the call that failed and the file (Result.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform {

enum class Access { Read, Write, ReadWrite };

// The numbers are those of the table object's OpenMode.
enum class Share : std::uint16_t {
    Exclusive = 0,   // nobody else may open the file
    DenyWrite = 32,  // others may read it meanwhile, not write it (on POSIX as DenyNone: nothing keeps writers out)
    DenyNone = 64,   // others may read and write it meanwhile
};

class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Opens an existing file. Fails when the file is missing, when the access is
    // refused, or when the sharing conflicts with another handle (of this or any
    // process): an exclusive open fails while any other handle is open, and a
    // shared open fails while an exclusive handle is open.
    Result Open(const std::string& winPath, Access access, Share share);
    bool IsOpen() const;
    // Releases the handle; success also when nothing was open.
    Result Close();

    // Exactly n bytes at pos, or a failure (a file too short has no system words).
    Result ReadAt(std::int64_t pos, void* buffer, std::size_t n) const;
    // Up to n bytes at pos: the number read (0 at or past the end), or a failure.
    Expected<std::size_t> ReadSomeAt(std::int64_t pos, void* buffer, std::size_t n) const;
    // Exactly n bytes at pos, extending the file as needed, or a failure.
    Result WriteAt(std::int64_t pos, const void* buffer, std::size_t n);
    // Current size, or a failure.
    Expected<std::int64_t> Size() const;
    // Cuts or extends (with zero bytes) to the size.
    Result Truncate(std::int64_t size);

    // Starts writing the n bytes at pos to the disk without waiting for it
    // (sync_file_range on Linux; nothing on Windows), so that a flush at the end
    // finds less left to write. A hint: a failure of it changes nothing.
    void StartWriteBack(std::int64_t pos, std::int64_t n);
    // The data written so far on the disk (fdatasync; FlushFileBuffers on
    // Windows), without the test point that FlushFile reaches: the flush that
    // FlushBehind makes from a thread of its own while this handle goes on writing.
    Result FlushData() const;
    // Copies up to n bytes at pos of `from` to the same place in this file inside
    // the system (copy_file_range on Linux), the bytes never passing through the
    // process, extending this file as needed: how many were copied. 0 when this way
    // copies nothing (no such call on the host or for these files, files on two
    // file systems, `from` ending at pos, a failure, failing writes planned by a
    // test): the caller then moves those bytes with ReadAt and WriteAt, whose
    // failures carry the system's words and the file.
    std::size_t CopyInFrom(const File& from, std::int64_t pos, std::size_t n);

    const std::string& Path() const { return path_; }

private:
    // A claimed path (FileHold.h) opens as a second handle to the held file: the
    // opening's result when the path is claimed, none when it is not.
    std::optional<Result> OpenClaimed(const std::string& winPath, Access access);
    // The system calls behind WriteAt and Truncate, without the test hook.
    bool WriteRaw(std::int64_t pos, const char* p, std::size_t n);
    bool Resize(std::int64_t size);

#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::string path_;
    bool claimed_ = false;  // a second handle to a held file
};

bool FileExists(const std::string& winPath);
// What tells that a file was written: its size and the time of its last change
// (nanoseconds on POSIX, the system's 100 ns ticks on Windows).
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};
// The file's stamp now; a failure when it cannot be looked at.
Expected<FileStamp> StampOf(const std::string& winPath);
// Deletes a file; refused (a failure) while any handle holds it open, and when missing.
Result DeleteFile(const std::string& winPath);
// Creates the file or cuts an existing one to length 0; a failure on any failure,
// including a file that another handle holds exclusively.
Result CreateEmptyFileAt(const std::string& winPath);
// Appends bytes at the end of the file, creating it when missing.
Result AppendToFile(const std::string& winPath, const std::string& bytes);
// Reads a text file as lines ending at CR LF, CR or LF. A failure when it cannot be read.
Expected<std::vector<std::string>> ReadTextLines(const std::string& winPath);

} // namespace platform
