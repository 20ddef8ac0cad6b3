/*
 * Keeps at most one malloc'd copy of a text; a failed allocation leaves the pointer null.
 */
#include "data/vstring.h"

#include <cstdlib>
#include <cstring>

const char* vstring::assign(const char* text) {
    release();
    size_t n = std::strlen(text) + 1;
    text_ = static_cast<char*>(std::malloc(n));
    if (text_) std::memcpy(text_, text, n);
    return text_;
}

void vstring::release() {
    std::free(text_);
    text_ = nullptr;
}
