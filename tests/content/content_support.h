// Shared pieces of the content tests: the shipped content folder, the four ready
// configurations, and a working folder in which the real start-up sequence loads one of them.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "data/config.h"
#include "tests/support/temp_dir.h"

namespace cqtest::content {

// The shipped content/ folder (the program's working directory).
std::filesystem::path contentRoot();

struct Variant {
    const char* name;  // config/variants/<name>.txt
    Calculator calculator;
    int set;             // Settings.database_set
    const char* folder;  // database/<folder>/
};
inline std::ostream& operator<<(std::ostream& os, const Variant& v) {
    return os << v.name;
}

inline constexpr Variant kVariants[] = {
    {"varden", Calculator::varden, 0, "varden"},
    {"alt_varden", Calculator::alt_varden, 0, "varden"},
    {"tessor", Calculator::tessor, 1, "tessor"},
    {"kolm", Calculator::kolm, 2, "kolm"},
};

// While alive: the current directory is a fresh folder whose config/config.txt is a copy of
// the variant's ready configuration (or of content/config/config.txt for "default") and whose
// database, pics, intf_gfx and config/layouts are links to the shipped ones; settings and styles
// are reset and the program's own start-up sequence has loaded the data, then the named layout
// of config/layouts/ (none when empty) has been read on top. The old directory comes back after.
class LoadedContent {
  public:
    explicit LoadedContent(const std::string& variant, const std::string& layout = "");
    ~LoadedContent();
    LoadedContent(const LoadedContent&) = delete;
    LoadedContent& operator=(const LoadedContent&) = delete;

  private:
    std::filesystem::path previous_;
    cqtest::TempDir temp_;
};

// Characters a text shows: every byte of 32 and above (colour codes and line breaks excluded).
int visibleLength(const char* text);
// A Windows-1251 text as UTF-8, for failure messages.
std::string utf8(const char* text);

}  // namespace cqtest::content
