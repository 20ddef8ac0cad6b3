// Shared by the fuzz targets: the input as a file that the readers can open by path, a reader
// of parameters off the front of the input, and the check that stops a run on a broken rule.
//
// Each target file defines its body with FUZZ_TARGET(name). Built for libFuzzer (CQ_LIBFUZZER)
// the body becomes LLVMFuzzerTestOneInput; built into the test suite it is registered under its
// name, so that the replay test runs the seed corpus and every saved reproducer through the
// very same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

using TargetFn = int (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    TargetFn run;
};

// The targets linked into this program (the replay test links them all).
std::vector<Target>& targets();

struct Registrar {
    Registrar(const char* name, TargetFn run) { targets().push_back({name, run}); }
};

// Called by FUZZ_CHECK when a rule is broken. The default prints the message and aborts, so
// libFuzzer keeps the input; the replay test installs one that records a test failure.
using FailHandler = void (*)(const char* message);
void setFailHandler(FailHandler handler);
void fail(const char* file, int line, const char* condition, const std::string& detail);

// Writes the bytes to this process's scratch file `name` (in /dev/shm, or the temporary folder
// when /dev/shm is missing) and returns its path. The file is replaced on every call.
std::string writeInput(const uint8_t* data, size_t size, const char* name = "input");
std::string writeInput(const std::string& bytes, const char* name = "input");

// Folder with the repository's files (content/, tests/fixtures/), fixed at build time.
std::string sourcePath(const char* relative);

// Takes parameters off the front of the input; once the input is used up every read yields 0.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}

    uint8_t byte() {
        if (n_ == 0) return 0;
        --n_;
        return *p_++;
    }
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
        int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    // Any bit pattern: infinities and NaNs included, as the configuration reader can give them.
    float anyFloat() {
        uint32_t v = static_cast<uint32_t>(int32());
        float out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    // The rest of the input.
    std::string rest() {
        std::string out(reinterpret_cast<const char*>(p_), n_);
        p_ += n_;
        n_ = 0;
        return out;
    }
    size_t left() const { return n_; }

  private:
    const uint8_t* p_;
    size_t n_;
};

}  // namespace fuzz

#define FUZZ_CHECK(condition, detail)                                             \
    do {                                                                          \
        if (!(condition)) ::fuzz::fail(__FILE__, __LINE__, #condition, (detail)); \
    } while (0)

#ifdef CQ_LIBFUZZER
#define FUZZ_TARGET(name)                                                     \
    static int fuzzTarget_##name(const uint8_t* data, size_t size);           \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return fuzzTarget_##name(data, size);                                 \
    }                                                                         \
    static int fuzzTarget_##name(const uint8_t* data, size_t size)
#else
#define FUZZ_TARGET(name)                                                          \
    static int fuzzTarget_##name(const uint8_t* data, size_t size);                \
    static const ::fuzz::Registrar fuzzRegistrar_##name(#name, fuzzTarget_##name); \
    static int fuzzTarget_##name(const uint8_t* data, size_t size)
#endif
