/*
 * Builds a temporary working folder around the shipped content and runs the program's own loading
 * in it. The loaded data lives in globals, so a new LoadedContent resets the settings before
 * loading, and the current directory must be switched first because the program's paths are
 * relative.
 */
#include "content_support.h"

#include <stdexcept>

#include "base/cp1251.h"
#include "quiz/startup.h"

namespace fs = std::filesystem;

namespace cqtest::content {

fs::path contentRoot() {
    return fs::path(CQ_CONTENT_DIR);
}

LoadedContent::LoadedContent(const std::string& variant, const std::string& layout)
    : previous_(fs::current_path()), temp_("cq-content") {
    const fs::path& folder = temp_.root();
    const fs::path root = contentRoot();
    fs::create_directories(folder / "config");
    const fs::path config = variant == "default"
                                ? root / "config" / "config.txt"
                                : root / "config" / "variants" / (variant + ".txt");
    if (!fs::exists(config)) throw std::runtime_error("no configuration " + config.string());
    fs::copy_file(config, folder / "config" / "config.txt");
    for (const char* sub : {"database", "pics", "intf_gfx", "config/layouts"})
        fs::create_directory_symlink(root / sub, folder / sub);
    fs::current_path(folder);
    resetSettingsAndStyles();
    loadQuizData();
    if (!layout.empty()) readLayout(("config\\layouts\\" + layout + ".txt").c_str());
}

LoadedContent::~LoadedContent() {
    std::error_code ec;
    // Runs before the members are destroyed, so the temporary folder is no longer the current one
    // when it is removed. The error code keeps a failure from throwing out of the destructor.
    fs::current_path(previous_, ec);
}

int visibleLength(const char* text) {
    int n = 0;
    // Without the cast, Cyrillic bytes would be negative where char is signed and would not be
    // counted.
    for (const char* p = text; p != nullptr && *p != 0; ++p)
        if (static_cast<unsigned char>(*p) >= 32) ++n;
    return n;
}

std::string utf8(const char* text) {
    return text == nullptr ? "(null)" : cq::cp1251ToUtf8(text);
}

}  // namespace cqtest::content
