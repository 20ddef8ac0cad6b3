#include "data/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "test_files.h"

namespace {

// The whole content of a data file opened by its program path, or "<none>".
std::string readVia(const std::string& path) {
    FILE* f = openDataFile(path.c_str(), "rb");
    if (!f) return "<none>";
    std::string content;
    for (int c; (c = std::fgetc(f)) != EOF;) content += static_cast<char>(c);
    std::fclose(f);
    return content;
}

std::string backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Runs the test body inside a folder and returns to where it was.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& dir)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

}  // namespace

TEST(Paths, BackslashesSeparateFoldersAndLetterCaseIsMatchedPerComponent) {
    TempDir dir;
    dir.write("Database/Varden/CreaStat.TXT", "stats");
    dir.write("intf_gfx/font.bmp", "font");
    dir.write("intf_gfx/Sub Dir/pic.jpg", "picture");

    struct Case {
        std::string programPath;  // relative to the temp folder, as the program writes it
        std::string content;
    };
    const Case cases[] = {
        {"intf_gfx\\font.bmp", "font"},
        {"Database\\Varden\\CreaStat.TXT", "stats"},
        {"database\\varden\\creastat.txt", "stats"},
        {"DATABASE\\VARDEN\\CREASTAT.txt", "stats"},
        {"INTF_GFX\\sub dir\\PIC.JPG", "picture"},
        {"intf_gfx/font.bmp", "font"},     // forward slashes work too
        {"intf_gfx\\\\font.bmp", "font"},  // doubled separator
        {"intf_gfx\\.\\font.bmp", "font"},
        {"intf_gfx\\font.bmp.bak", "<none>"},
        {"database\\tessor\\creastat.txt", "<none>"},
        {"intf_gfx\\font", "<none>"},
        {"intf_gfx\\*.bmp", "<none>"},  // no globbing
        {"intf_gfx\\f?nt.bmp", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.content, readVia(backslashed(dir.root().string()) + "\\" + c.programPath))
            << c.programPath;
}

TEST(Paths, ExactNameWinsOverCaseInsensitiveMatch) {
    TempDir dir;
    dir.write("a.txt", "lower");
    dir.write("A.txt", "upper");
    std::string root = dir.root().string() + "\\";
    EXPECT_EQ("lower", readVia(root + "a.txt"));
    EXPECT_EQ("upper", readVia(root + "A.txt"));
    // Neither spelling exists: the same one is chosen every time, whatever the folder order.
    std::string chosen = readVia(root + "A.TXT");
    EXPECT_EQ("upper", chosen);  // "A.txt" sorts before "a.txt"
}

TEST(Paths, CyrillicNamesMustMatchExactly) {
    TempDir dir;
    dir.write(w1251("ёж.txt"), "hedgehog");
    std::string root = dir.root().string() + "\\";
    EXPECT_EQ("hedgehog", readVia(root + w1251("ёж.txt")));
    EXPECT_EQ("hedgehog", readVia(root + w1251("ёж.TXT")));
    EXPECT_EQ("<none>", readVia(root + w1251("ЁЖ.txt")));
}

TEST(Paths, RelativePathsStartAtTheWorkingFolder) {
    TempDir dir;
    dir.write("Database/Kolm/creaques.txt", "questions");
    InFolder in(dir.root());
    EXPECT_EQ("questions", readVia("database\\kolm\\creaques.txt"));
    EXPECT_EQ("questions", readVia("database\\kolm\\CREAQUES.TXT"));
    EXPECT_EQ("questions", readVia(".\\DATABASE\\kolm\\creaques.txt"));
    EXPECT_EQ("<none>", readVia("database\\kolm"));  // a folder is not a data file
}

TEST(Paths, FolderIsNotOpenedAsFile) {
    TempDir dir;
    dir.write("database/varden/creaques.txt/inner.txt", "x");
    EXPECT_EQ(
        nullptr,
        openDataFile((dir.root().string() + "\\database\\varden\\creaques.txt").c_str(), "r"));
}
