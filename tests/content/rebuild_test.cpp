// The questionnaire sources rebuild what ships: content-src/build-content.sh (which encodes them
// with creaquiz-tool encode), run into an empty folder, gives every shipped data and configuration
// file byte for byte, and nothing ships under database/ or config/ that the sources do not give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "content_support.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace cqtest::content;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Regular files below root/sub, as paths relative to root.
std::set<std::string> filesUnder(const fs::path& root, const char* sub) {
    std::set<std::string> out;
    if (!fs::exists(root / sub)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root / sub))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

class Rebuild : public ::testing::Test {
  protected:
    const cqtest::TempDir temp_{"cq-rebuild"};
    const fs::path out_ = temp_.root();
};

TEST_F(Rebuild, SourcesGiveExactlyWhatShips) {
    const fs::path script = fs::path(CQ_SOURCE_DIR) / "content-src" / "build-content.sh";
    const std::string cmd = "CQ_TOOL='" CQ_TOOL_PATH "' bash '" + script.string() + "' --out '" +
                            out_.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    const fs::path shipped = contentRoot();
    for (const char* sub : {"database", "config"}) {
        const std::set<std::string> built = filesUnder(out_, sub);
        const std::set<std::string> ships = filesUnder(shipped, sub);
        ASSERT_FALSE(built.empty()) << "the script wrote nothing under " << sub;
        for (const std::string& f : built) {
            if (!ships.count(f)) {
                ADD_FAILURE() << f << " is built from the sources but does not ship";
                continue;
            }
            EXPECT_TRUE(readAll(out_ / f) == readAll(shipped / f))
                << "content/" << f << " differs from what content-src/build-content.sh makes of "
                << "its source: edit the source, then run the script";
        }
        for (const std::string& f : ships)
            EXPECT_TRUE(built.count(f)) << "content/" << f << " ships but no source makes it";
    }
}

}  // namespace
