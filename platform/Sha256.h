#pragma once
// SHA-256 fingerprints of files and byte runs, from the system's own
// implementation (BCrypt on Windows, OpenSSL's libcrypto elsewhere): bytes are
// added as they pass, the fingerprint comes at the end as 64 small hex digits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Result.h"

namespace platform {
class File;
}

namespace platform {

class Sha256 {
public:
    // Fails, with the system's words, only when the system has no SHA-256 to give.
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(const void* data, std::size_t n);
    // The fingerprint of everything added; the object then starts anew.
    std::array<std::uint8_t, 32> Finish();
    // Finish as text: 64 hex digits, small letters.
    std::string FinishHex();
    // Why the system gave no SHA-256 (or a later call of it failed); success
    // otherwise. A failed object gives an empty fingerprint text.
    const Result& Failure() const { return failure_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    Result failure_;
};

// The fingerprint of a whole file, read in large blocks, and the bytes read; a
// failure when it cannot be read.
struct FileFingerprint {
    std::string hex;
    std::int64_t size = 0;
};
Expected<FileFingerprint> FingerprintOfFile(const std::string& winPath);
// The same through a handle already open (positioned reads: another thread may
// use the handle meanwhile).
Expected<FileFingerprint> FingerprintOfFile(const File& file);

// 64 hex digits of 32 bytes.
std::string HexOf(const std::array<std::uint8_t, 32>& digest);

} // namespace platform
