// Value scrambling of record images and memo texts. Position i of the text (from 1)
// pairs with the key's character (i mod L) + 1 (from 1).
#include <algorithm>

#include "dbf/dbTable.h"

namespace {

template <typename Combine>
std::string Scramble(const std::string& text, const std::string& key, Combine combine) {
    if (key.empty()) return text;
    std::string result(text.size(), '\0');
    for (std::size_t j = 0; j < text.size(); ++j) {
        const auto t = static_cast<unsigned char>(text[j]);
        // Taking j + 1 before the remainder starts the text on the key's second character: with a
        // key of three, bytes 0, 1, 2 pair with key bytes 1, 2, 0.
        const auto k = static_cast<unsigned char>(key[(j + 1) % key.size()]);
        result[j] = static_cast<char>(static_cast<unsigned char>(combine(t, k)));
    }
    return result;
}

}  // namespace

std::string EncodeText(const std::string& text, const std::string& key) {
    return Scramble(text, key, [](unsigned t, unsigned k) { return (t + k) & 0xFFu; });
}

// Undoes EncodeText under the same key, since both wrap at 256: 0xFB + 0x0A is stored as 0x05, and
// 0x05 - 0x0A masks back to 0xFB.
std::string DecodeText(const std::string& text, const std::string& key) {
    return Scramble(text, key, [](unsigned t, unsigned k) { return (t - k) & 0xFFu; });
}

void DecodeImages(char* images, std::size_t count, std::size_t length, const std::string& key) {
    for (std::size_t i = 0; !key.empty() && i < count; ++i) {
        char* const image = images + i * length;
        // Each image is decoded by itself because the key starts anew with every record; one pass
        // over the block would shift the key unless its length divides the record's.
        const std::string plain = DecodeText(std::string(image, length), key);
        std::copy(plain.begin(), plain.end(), image);
    }
}
