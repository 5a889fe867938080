/*
 * Computes SHA-256 step by step through BCrypt or OpenSSL, and uses that to fingerprint whole
 * files. The constructor prepares the system's hash, Add feeds it, and Finish takes the digest and
 * leaves the hash ready for more. The first failure stays in failure_ and turns later calls into
 * no-ops, so a caller may add many blocks and check once at the end. The file functions work that
 * way, reading block after block into one hash object.
 */
#include "platform/Sha256.h"

#include <vector>

#include "platform/File.h"

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <openssl/err.h>
#include <openssl/evp.h>
#endif

namespace platform {
namespace {

constexpr std::size_t FileBlock = 1 << 20;

#ifdef _WIN32
// BCrypt gives NTSTATUS codes; their words come through the system's message table.
Result BcryptFailure(NTSTATUS status, const char* call) {
    SetLastError(static_cast<DWORD>(status));
    Result failure = Result::SystemFailure({});
    return std::move(failure.During(call));
}
#else
Result OpenSslFailure(const char* call) {
    char text[256] = {};
    // Takes the oldest error off this thread's OpenSSL queue.
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return Result::Failure({}, std::string(call) + ": " + (text[0] ? text : "OpenSSL"));
}
#endif

} // namespace

#ifdef _WIN32

// A null handle means that step never succeeded; the methods and the destructor go by it.
struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    NTSTATUS status = BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (!BCRYPT_SUCCESS(status)) {
        state_->algorithm = nullptr;
        failure_ = BcryptFailure(status, "BCryptOpenAlgorithmProvider");
        return;
    }
    // Reusable: Finish leaves it ready for the next fingerprint.
    status = BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, BCRYPT_HASH_REUSABLE_FLAG);
    if (!BCRYPT_SUCCESS(status)) {
        state_->hash = nullptr;
        failure_ = BcryptFailure(status, "BCryptCreateHash");
    }
}

Sha256::~Sha256() {
    // The hash goes first, since it was created from the provider closed next.
    if (state_->hash) BCryptDestroyHash(state_->hash);
    if (state_->algorithm) BCryptCloseAlgorithmProvider(state_->algorithm, 0);
}

void Sha256::Add(const void* data, std::size_t n) {
    if (!state_->hash || failure_.Failed()) return;
    auto* p = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        // BCrypt takes a 32-bit length, so longer input goes in pieces of at most 1 GiB: 2.5 GiB
        // becomes 1, 1 and 0.5.
        const ULONG part = n > 0x40000000 ? 0x40000000 : static_cast<ULONG>(n);
        // The parameter is not const, but BCrypt only reads the input.
        const NTSTATUS status = BCryptHashData(state_->hash, const_cast<PUCHAR>(p), part, 0);
        if (!BCRYPT_SUCCESS(status)) {
            failure_ = BcryptFailure(status, "BCryptHashData");
            return;
        }
        p += part;
        n -= part;
    }
}

std::array<std::uint8_t, 32> Sha256::Finish() {
    std::array<std::uint8_t, 32> digest{};
    // After a failure the digest is all zeros, which looks like any other value; only Failure()
    // tells them apart.
    if (!state_->hash || failure_.Failed()) return digest;
    const NTSTATUS status = BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    if (!BCRYPT_SUCCESS(status)) failure_ = BcryptFailure(status, "BCryptFinishHash");
    return digest;
}

#else

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->context = EVP_MD_CTX_new();
    if (!state_->context) {
        failure_ = OpenSslFailure("EVP_MD_CTX_new");
        return;
    }
    if (EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1) failure_ = OpenSslFailure("EVP_DigestInit_ex");
}

// EVP_MD_CTX_free accepts null, so a failed constructor needs no test here.
Sha256::~Sha256() { EVP_MD_CTX_free(state_->context); }

void Sha256::Add(const void* data, std::size_t n) {
    if (!state_->context || failure_.Failed() || n == 0) return;
    if (EVP_DigestUpdate(state_->context, data, n) != 1) failure_ = OpenSslFailure("EVP_DigestUpdate");
}

std::array<std::uint8_t, 32> Sha256::Finish() {
    std::array<std::uint8_t, 32> digest{};
    if (!state_->context || failure_.Failed()) return digest;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(state_->context, digest.data(), &length) != 1 || length != digest.size()) {
        failure_ = OpenSslFailure("EVP_DigestFinal_ex");
        return digest;
    }
    // A finalised context takes no more data until it is initialised again. If that fails, this
    // digest is still returned, but failure_ is set and FinishHex gives empty text.
    if (EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1) failure_ = OpenSslFailure("EVP_DigestInit_ex");
    return digest;
}

#endif

std::string Sha256::FinishHex() {
    const std::array<std::uint8_t, 32> digest = Finish();
    return failure_.Failed() ? std::string() : HexOf(digest);
}

std::string HexOf(const std::array<std::uint8_t, 32>& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (const std::uint8_t byte : digest) {
        // High half first: 0xA7 becomes "a7".
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

Expected<FileFingerprint> FingerprintOfFile(const std::string& winPath) {
    File file;
    if (Result opened = file.Open(winPath, Access::Read, Share::DenyNone); !opened) return opened;
    return FingerprintOfFile(file);
}

Expected<FileFingerprint> FingerprintOfFile(const File& file) {
    FileFingerprint print;
    Sha256 sha;
    // Checked before the loop, so that a file is not read through for nothing.
    if (sha.Failure().Failed()) return sha.Failure();
    std::vector<char> block(FileBlock);
    for (;;) {
        // print.size is both the byte count and the next read position, so short reads leave no
        // gaps. With full blocks, a file of 2.5 MiB is read at 0, 1 and 2 MiB, and the read at 2.5
        // MiB gives 0 and ends the loop.
        Expected<std::size_t> got = file.ReadSomeAt(print.size, block.data(), block.size());
        if (!got) return std::move(got).Status();
        if (*got == 0) break;
        sha.Add(block.data(), *got);
        print.size += static_cast<std::int64_t>(*got);
    }
    print.hex = sha.FinishHex();
    // Add reports nothing itself; a failure in any block comes out here.
    if (sha.Failure().Failed()) return sha.Failure();
    return print;
}

} // namespace platform
