// `new DIR`: a small questionnaire to start from, in a new folder: three forest creatures, six
// questions, a configuration that chooses them, a picture each (drawn here) and a README for its
// author. Its texts are written in UTF-8 under DIR/src/ and encoded into DIR (as `encode src .`
// does); the interface pictures and the font come from the installed creaquiz.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/cp1251.h"
#include "tools/commands.h"
#include "tools/encode.h"
#include "tools/files.h"

// libjpeg needs size_t and FILE declared first.
#include <jpeglib.h>

namespace fs = std::filesystem;

namespace cqtool {
namespace {

// Each line gives a creature's id, its set, a statistic and a value. The ids have to match the
// <creature> lines in kCreatures, and the statistic names are the ones the answers in kQuestions
// add to, so rename them in all the texts together.
const char* const kStatistics = R"(owl   forest  wisdom    4
owl   forest  patience  3
owl   forest  cunning   1
owl   forest  strength  0

fox   forest  wisdom    1
fox   forest  patience  1
fox   forest  cunning   4
fox   forest  strength  1

bear  forest  wisdom    1
bear  forest  patience  2
bear  forest  cunning   0
bear  forest  strength  4
)";

// In a raw string the backslashes reach the file as typed: \n, \6 and \8 stay two characters each,
// and the image paths keep their doubled backslashes. The picture names must match the .jpg files
// runNew adds.
const char* const kCreatures = R"(<creature> owl
<name> "Сова"
<longdesc> "Вы видите в темноте то, чего другие не видят и днём. Вы молчите, пока все спорят, а потом говорите одну фразу, после которой спорить уже не о чем.\nДрузья приходят к вам за советом, а уходят с \6тремя советами и списком литературы\8."
<shortdesc> "Ночная мудрость, терпение и взгляд, от которого хочется подтянуть оценки."
<image> "pics\\varden\\owl.jpg"
<flipsec> "yes"

<creature> fox
<name> "Лиса"
<longdesc> "Вы всегда найдёте короткую дорогу, запасной выход и того, кто заплатит за обед. Правила вы уважаете: как же иначе узнать, где в них дыры?\nВаш главный талант — \6выходить сухой из любой воды\8 и с рыбой в зубах."
<shortdesc> "Хитрость, обаяние и запасной план на каждый запасной план."
<image> "pics\\varden\\fox.jpg"
<flipsec> "yes"

<creature> bear
<name> "Медведь"
<longdesc> "Вы спокойны, пока вас не разбудили, и надёжны, как старый дуб. Вы не ищете приключений: они сами обходят вас стороной.\nЗимой вы спите, летом едите малину, а в остальное время \6защищаете своих\8 — всех, кого когда-то назвали своими."
<shortdesc> "Сила, спокойствие и малина. Будить не рекомендуется."
<image> "pics\\varden\\bear.jpg"
<flipsec> "yes"
)";

// A question starts with ?, and each answer with a colon, followed by its comment and then pairs
// of statistic and amount. In each question the first answer leans to wisdom, the second to
// cunning and the third to strength, so each of the three creatures has answers that favour it.
const char* const kQuestions = R"(? "В лесу стемнело. Чем вы займётесь?"
: "Выйду на охоту: самое интересное начинается ночью."
  "Ночь благодарит вас за компанию и освещает путь луной."
  wisdom 2 patience 1
: "Проверю, не забыл ли кто-нибудь ужин без присмотра."
  "Чужой ужин найден, присмотр обеспечен. Хозяева будут рады, когда узнают."
  cunning 2
: "Лягу спать. Темнота — для сна."
  "Вы спите крепко и без сновидений, как и положено честному зверю."
  strength 1 patience 1

? "Соседи шумят у вашего дома. Ваши действия?"
: "Выйду и посмотрю на них. Молча."
  "Шум стих сам собой. Соседи говорят, что у вас очень выразительный взгляд."
  wisdom 1 patience 2
: "Присоединюсь: вдруг у них угощение."
  "Угощение было, и теперь его нет. Соседи так и не поняли, как это вышло."
  cunning 2
: "Рявкну так, что шуметь станет некому."
  "Тишина наступила мгновенно и надолго. Возможно, до весны."
  strength 2

? "Вы нашли на поляне сундук. Что дальше?"
: "Изучу замок, следы вокруг и расположение звёзд."
  "К рассвету вы знаете о сундуке всё, кроме того, что в нём лежит."
  wisdom 2
: "Уговорю кого-нибудь открыть его за меня."
  "Сундук открыт чужими руками, а половина добычи — ваша. Справедливость восторжествовала."
  cunning 2 wisdom 1
: "Открою. Крышкой, замком или без них."
  "Сундук открыт. Сундука больше нет. Зато внутри был мёд."
  strength 2

? "Друг попал в беду. Как вы поможете?"
: "Дам совет и подожду, пока он сработает."
  "Совет сработал, хотя и не сразу. Зато друг запомнил его навсегда."
  wisdom 1 patience 2
: "Придумаю план, в котором все останутся в выигрыше. Особенно я."
  "План удался блестяще. Друг спасён, а вы почему-то стали богаче."
  cunning 2
: "Приду и встану рядом. Этого обычно хватает."
  "Беда посмотрела на вас и решила зайти в другой раз."
  strength 2 patience 1

? "Какая погода вам по душе?"
: "Ясная ночь с полной луной."
  "Луна с вами согласна и светит только для вас."
  wisdom 1 patience 1
: "Туман: в нём удобно исчезать."
  "Вы исчезли в тумане так ловко, что искать вас никто не стал."
  cunning 1
: "Тёплый летний день с запахом малины."
  "День тёплый, малина спелая, жизнь удалась."
  strength 1 patience 1

? "Что вы возьмёте с собой в дальнюю дорогу?"
: "Книгу и фонарь."
  "В дороге вы прочли книгу дважды и осветили путь трём заблудившимся путникам."
  wisdom 2
: "Карту, которую я нарисовал сам. С тайными тропами."
  "Тайные тропы привели вас туда, куда вы и собирались, только раньше всех."
  cunning 1 wisdom 1
: "Ничего. Всё, что нужно, найдётся по пути."
  "И правда нашлось: еда, ночлег и пара новых друзей, которые побоялись отказать."
  strength 1 patience 1
)";

// This is an ordinary literal, so \\n and \\6 are doubled to leave one backslash in the file.
// starterConfig puts the text between quotes on a single line, so it must hold no real line break
// or double quote.
const char* const kIntro =
    "Этот опросник скажет, кто вы среди лесных жителей: сова, лиса или медведь.\\nОтветьте на "
    "шесть вопросов так, как ответили бы на самом деле. \\6Верных и неверных ответов нет\\8.";

// Written at the top of the new folder and not under src/, so it isn't among the encoded texts. It
// names the folders, the creatures and the number of questions, and has to change when they do.
const char* const kReadme = R"(# A questionnaire made with creaquiz-tool new

This folder is a questionnaire creaquiz can play: three forest creatures (owl, fox and bear),
six questions and a configuration that chooses them. Change it into your own.

* `src/` holds what you edit, in UTF-8 (any editor): `src/config/config.txt` (the settings,
  the screens' places and the intro text), and `src/database/varden/`:
  `creastat.txt` (each creature's statistics), `creabase.txt` (names, descriptions, pictures)
  and `creaques.txt` (questions, answers, comments and effects). Pictures are JPEGs in
  `src/pics/varden/`.
* The folders beside it (`config/`, `database/`, `pics/`) are what the program reads, in
  Windows-1251: write them from `src/` after each change, then check the questionnaire:

      creaquiz-tool encode src .
      creaquiz-tool lint

* Play it on the desktop:

      creaquiz --data .

* See how it plays: which creature can win (`creaquiz-tool reach`) and how often each does
  with random answers (`creaquiz-tool simulate`).
* Publish it: write its web site into a new folder and copy that folder to any web server
  (the address it is served from makes the preview cards complete):

      creaquiz-tool site --public-url https://example.org/quiz/ ../site

`intf_gfx/` holds the interface pictures and the font, copied from creaquiz: change them only
if you want another look. The guide for authors (docs/authoring.md in creaquiz's sources, or
`man creaquiz-tool`) tells what every tag and setting does.
)";

// A 256 x 256 picture of each creature: its emblem in warm colours on a dark round glow.
std::string drawCreature(const std::string& id) {
    constexpr int side = 256;
    // Rows run from top to bottom with three bytes a pixel and no padding, the layout the JPEG
    // loop below reads back.
    std::vector<unsigned char> rgb(static_cast<size_t>(side) * side * 3);
    struct Colour {
        double r, g, b;
    };
    // An id other than owl or fox falls through to the bear's colours, here and in the shapes
    // below.
    const Colour glow = id == "owl"   ? Colour{90, 110, 170}
                        : id == "fox" ? Colour{200, 110, 50}
                                      : Colour{120, 80, 50};
    const Colour body = id == "owl"   ? Colour{170, 150, 120}
                        : id == "fox" ? Colour{230, 120, 40}
                                      : Colour{110, 70, 40};
    // True inside or on the edge of the circle; comparing squares saves a square root.
    auto in = [](double x, double y, double cx, double cy, double r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // 181 is about 128 times the square root of 2, so d runs from 0 at the centre to about
            // 1 in the corner.
            const double d = std::hypot(x - 128.0, y - 128.0) / 181.0;
            // The glow fades outwards over a dark base: the owl's centre is 24 + 90 * 0.6 = 78
            // red, 86 green and 138 blue, and its corners are close to 24, 20, 36.
            Colour c{24 + glow.r * (1 - d) * 0.6, 20 + glow.g * (1 - d) * 0.6,
                     36 + glow.b * (1 - d) * 0.6};
            bool shape = false, eye = false, pupil = false;
            if (id == "owl") {
                // A round body with two tufts whose upper edge rises outwards: 60 pixels from the
                // middle line they start below y = 66, and at 79 pixels just below y = 40.
                shape = in(x, y, 128, 140, 80) ||
                        (y > 40 && y < 90 && std::abs(x - 128) > 40 && std::abs(x - 128) < 80 &&
                         y > 150 - std::abs(x - 128) * 1.4);
                eye = in(x, y, 98, 125, 26) || in(x, y, 158, 125, 26);
                pupil = in(x, y, 98, 125, 11) || in(x, y, 158, 125, 11);
            } else if (id == "fox") {
                // A head narrowing to the snout, with two pointed ears.
                const double half = y < 70 ? 0 : (200 - y) * 0.62;
                // The head is 80.6 pixels wide to each side at y = 70 and shrinks to nothing at y
                // = 200. Each ear is centred 58 pixels from the middle line, starts as a point at
                // y = 30 and widens downwards; the nested abs mirrors it to the other side.
                shape = (y >= 70 && y <= 200 && std::abs(x - 128) <= half) ||
                        (y >= 30 && y < 110 && std::abs(std::abs(x - 128) - 58) <= (y - 30) * 0.35);
                eye = in(x, y, 102, 120, 9) || in(x, y, 154, 120, 9);
                // For the fox this layer is the nose at the tip of the snout; the eyes are plain
                // dark discs from the layer above.
                pupil = in(x, y, 128, 196, 8);
            } else {
                // The head and two round ears overlap, so they merge into one outline.
                shape = in(x, y, 128, 140, 78) || in(x, y, 68, 72, 28) || in(x, y, 188, 72, 28);
                // The bear uses the eye layer for its lighter muzzle, and the pupil layer for both
                // eyes and the nose.
                eye = in(x, y, 128, 170, 30);
                pupil = in(x, y, 100, 125, 7) || in(x, y, 156, 125, 7) || in(x, y, 128, 160, 10);
            }
            // The layers are painted from back to front, each replacing the colour before it:
            // glow, body, eye, pupil. Another order would hide the small details under the body.
            if (shape) c = body;
            if (eye)
                c = id == "owl"   ? Colour{240, 200, 90}
                    : id == "fox" ? Colour{30, 20, 20}
                                  : Colour{160, 120, 90};
            if (pupil) c = Colour{20, 16, 20};
            // The pixel at x = 1, y = 2 starts at byte (2 * 256 + 1) * 3 = 1539.
            unsigned char* p = &rgb[(static_cast<size_t>(y) * side + x) * 3];
            // Clamped first because converting a double outside the range of unsigned char is
            // undefined; the fraction is then cut off.
            p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0, 255.0));
            p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0, 255.0));
            p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0, 255.0));
        }
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be set before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no failure comes back to
    // the caller.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the memory itself and enlarges it as needed;
    // the caller must free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = side;
    info.image_height = side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the quality, so
    // jpeg_set_quality has to come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop ends after row 255.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * side * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress, and the bytes are copied
    // before the buffer is freed.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress leaves the output buffer alone, so it is released here.
    std::free(buffer);
    return out;
}

// The installed configuration, in UTF-8, with the starter's intro text in place of its own.
bool starterConfig(const fs::path& content, std::string& config, std::string& error) {
    std::string bytes;
    if (!readWholeFile(content / "config" / "config.txt", bytes, error)) return false;
    // Decoded because src/ holds UTF-8; encodeTree later writes the Windows-1251 copy.
    config = cq::cp1251ToUtf8(bytes);
    const size_t block = config.find("txt_intro {");
    // The search starts at the intro block, so a text line in an earlier block isn't taken. If the
    // block is missing, this search fails too, and one check covers both.
    const size_t text = config.find("  text \"", block);
    if (block == std::string::npos || text == std::string::npos) {
        error = (content / "config" / "config.txt").string() + " has no intro text to replace";
        return false;
    }
    // Replaces the line up to its line break, which stays. On a last line without one the count
    // reaches the end of the string.
    config.replace(text, config.find('\n', text) - text, std::string("  text \"") + kIntro + "\"");
    // The starter reads its one set with the first scoring variant.
    const size_t use = config.find("use_calculator ");
    // A configuration without this setting is kept as it is; only the intro text is required.
    if (use != std::string::npos)
        config.replace(use, config.find('\n', use) - use, "use_calculator varden");
    return true;
}

// Returns the exit code, so a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "creaquiz-tool: new: " << message << "\n";
    return 1;
}

int runNew(const std::string& folder) {
    // Made absolute so that a bare name such as quiz has a parent folder for the stage path.
    const fs::path dir = fs::absolute(folder).lexically_normal();
    std::error_code ec;
    // A missing folder or an empty one passes; a plain file or a folder with anything in it is
    // refused.
    if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec)))
        return fail(dir.string() + " already exists: name a new or empty folder");
    // The installed content (or, run from its build tree, the sources').
    const fs::path content = installedFolder("", "intf_gfx", CQ_SOURCE_CONTENT);
    std::string config, error;
    if (!starterConfig(content, config, error))
        return fail(error +
                    " (the starter takes the installed creaquiz's configuration and "
                    "interface pictures)");

    // Made beside DIR and moved into place whole.
    const fs::path stage =
        dir.parent_path() / ("." + dir.filename().string() + ".part-" + std::to_string(getpid()));
    // Tested before Cleanup exists, so a folder already there under this name is reported and not
    // deleted.
    if (fs::exists(stage, ec)) return fail(stage.string() + " is in the way: remove it");
    // Removes the stage on every return below until its path is cleared, so a failed run leaves no
    // partial folder. Errors are ignored because a destructor must not throw.
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code ignored;
            if (!path.empty()) fs::remove_all(path, ignored);
        }
    } cleanup{stage};
    const fs::path src = stage / "src";
    std::vector<std::pair<fs::path, std::string>> files = {
        {src / "config" / "config.txt", config},
        {src / "database" / "varden" / "creastat.txt", kStatistics},
        {src / "database" / "varden" / "creabase.txt", kCreatures},
        {src / "database" / "varden" / "creaques.txt", kQuestions},
        {stage / "README.md", kReadme},
    };
    std::string layout;
    // The portrait layout is optional: if it can't be read, the starter simply goes without it.
    if (readWholeFile(content / "config" / "layouts" / "portrait.txt", layout, error))
        files.push_back({src / "config" / "layouts" / "portrait.txt", cq::cp1251ToUtf8(layout)});
    // These ids choose the drawing as well as the file name.
    for (const char* id : {"owl", "fox", "bear"})
        files.push_back({src / "pics" / "varden" / (std::string(id) + ".jpg"), drawCreature(id)});
    for (const auto& [path, bytes] : files)
        if (!writeWholeFile(path, bytes, error)) return fail(error);
    // Comes after the writes, since the copy creates intf_gfx itself but needs the stage folder to
    // exist.
    fs::copy(content / "intf_gfx", stage / "intf_gfx", fs::copy_options::recursive, ec);
    if (ec) return fail("cannot copy " + (content / "intf_gfx").string() + ": " + ec.message());
    std::vector<std::string> problems;
    int written = 0;
    // Needs all of src/ on disk, and runs before the move so that a text that can't be encoded
    // leaves DIR untouched.
    if (!encodeTree(src, stage, problems, written)) {
        for (const std::string& p : problems) std::cerr << p << "\n";
        return fail("the starter's texts could not be encoded");
    }
    // Only an empty folder can be here after the first check. The removal isn't recursive, so
    // files that have appeared since then are kept.
    if (fs::exists(dir, ec)) fs::remove(dir, ec);
    // This call resets ec, so a failed removal above shows up only if it makes the rename fail.
    fs::rename(stage, dir, ec);
    if (ec) return fail("cannot write " + dir.string() + ": " + ec.message());
    // Switches Cleanup off only once the move has succeeded; done earlier, a failed rename would
    // leave the stage behind.
    cleanup.path.clear();
    std::cout << "new: a questionnaire in " << dir.string()
              << " (edit src/, then 'creaquiz-tool encode src .'; see README.md)\n";
    return kExitOk;
}

}  // namespace

Runner declareNew(CLI::App& command) {
    // Shared with the runner because the option is filled in during parsing, after this function
    // has returned.
    auto folder = std::make_shared<std::string>();
    command.add_option("DIR", *folder, "the new questionnaire's folder (new or empty)")->required();
    return [folder](const Context&) { return runNew(*folder); };
}

}  // namespace cqtool
