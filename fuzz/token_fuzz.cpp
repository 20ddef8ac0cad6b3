// readToken on arbitrary bytes with the limits its callers use (and a few odd ones).
//
// Input: one byte choosing the limit, then the file.
// Rules: no byte is written past the limit and the zero (the buffer is exactly that large, so
// AddressSanitizer sees any overrun); a token never ends in a byte below 32; every call either
// takes at least one byte of the file or finds the file at its end, so reading always ends.
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/token.h"
#include "fuzz/fuzz_support.h"

namespace {

int limitFor(uint8_t choice) {
    // The callers' limits: configuration values and keys, the style texts, the database files.
    static const int kLimits[] = {63, 127, 4095, 127, 4096, 0, 1, 2, 3};
    if (choice < sizeof kLimits / sizeof kLimits[0]) return kLimits[choice];
    return choice;
}

}  // namespace

FUZZ_TARGET(token) {
    fuzz::Input in(data, size);
    const int limit = limitFor(in.byte());
    const std::string bytes = in.rest();
    const std::string path = fuzz::writeInput(bytes);
    FILE* file = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(file != nullptr, path);

    auto buffer = std::make_unique<char[]>(static_cast<size_t>(limit) + 1);
    long calls = 0;
    for (;;) {
        char* token = readToken(buffer.get(), file, limit);
        ++calls;
        FUZZ_CHECK(token == buffer.get(), "the token must be returned in the caller's buffer");
        const size_t length = strnlen(token, static_cast<size_t>(limit) + 1);
        FUZZ_CHECK(length <= static_cast<size_t>(limit),
                   "token of " + std::to_string(length) + " bytes, limit " + std::to_string(limit));
        if (length > 0)
            FUZZ_CHECK(static_cast<unsigned char>(token[length - 1]) >= 32,
                       "a token ends in a control byte");
        if (std::feof(file)) break;
        // Each call that does not reach the end takes at least one byte, so a file cannot
        // take more calls than it has bytes; more would mean a reader that never ends.
        FUZZ_CHECK(
            calls <= static_cast<long>(bytes.size()),
            std::to_string(calls) + " tokens from " + std::to_string(bytes.size()) + " bytes");
    }
    std::fclose(file);
    return 0;
}
