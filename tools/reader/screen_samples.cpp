// ww_screen_samples OUTDIR [--glyphs FILE] [--level L] [--layout L] [--display D] [--font N]
//                   [--count N] [--seed S]
// Writes synthetic password screens as PNG files and truth.tsv (what each shows and where its
// letters' tiles are), to look at and to feed other programs.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <png.h>
#include <string>
#include <string_view>
#include <vector>

#include "lab_number.h"
#include "reader/letter_classes.h"
#include "synthetic_screen.h"

namespace {

constexpr std::string_view Usage =
    "usage: ww_screen_samples OUTDIR [--glyphs FILE] [--level L|all] [--layout L|random]\n"
    "                         [--display lcd|crt|random] [--font N|all] [--count N] [--seed S]\n"
    "  levels: screenshot scaled-jpeg photo4 photo3 photo2.2 photo1.5 (all: each in turn)\n"
    "  layouts: row-5-5-4 row-14 rows-5-5-4 rows-7-7 rows-10-4\n"
    "  fonts: the glyph file's fonts by index (all: each in turn)\n";

// An empty optional means the choice varies from picture to picture. main steps Level and Font
// with the picture's number, and MakeScreen draws the Layout from the picture's seed.
struct TOptions {
  std::filesystem::path Output;
  std::filesystem::path Glyphs;
  std::optional<ww::TScreenLevel> Level;  // none: each in turn
  std::optional<ww::TScreenLayout> Layout;
  ww::TScreenDisplay Display = ww::TScreenDisplay::Random;
  std::optional<std::size_t> Font;  // none: each in turn
  int Count = 12;
  std::uint64_t Seed = 1;
};

// Exits with status 2, so a caller can tell a wrong command line from a failure while working, for
// which main returns 1.
[[noreturn]] void Refuse(const std::string& why) {
  std::cerr << "ww_screen_samples: " << why << "\n" << Usage;
  std::exit(2);
}

// The caller must name T, as the arguments don't give it. It returns only when the whole
// conversion gave a value, because Refuse doesn't come back.
template <typename T>
T Number(std::string_view option, std::string_view text) {
  const std::optional<T> value = ww::LabNumber<T>(text);
  if (!value) {
    Refuse(std::string(option) + ": not a number: " + std::string(text));
  }
  return *value;
}

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
#ifdef WW_HELDOUT_GLYPHS
  // Set before the arguments are read, so --glyphs replaces it. In a build without this macro the
  // option is required, by the check after the loop.
  options.Glyphs = WW_HELDOUT_GLYPHS;
#endif
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      std::exit(0);
    }
    if (!arg.starts_with("--")) {
      if (!options.Output.empty()) {
        Refuse("one output folder only");
      }
      options.Output = std::string(arg);
      continue;
    }
    // The options that reach this point all take a value, so one check serves them. It comes
    // before the name is looked at: an unknown option at the end of the line is refused for its
    // missing value.
    if (i + 1 >= args.size()) {
      Refuse(std::string(arg) + " needs a value");
    }
    // Stepping over the value here keeps the next turn of the loop from taking it for the output
    // folder.
    const std::string_view value = args[++i];
    if (arg == "--glyphs") {
      options.Glyphs = std::string(value);
    } else if (arg == "--level") {
      // "all" leaves Level empty, which main reads as each level in turn. "random" and the font's
      // "all" work the same way below.
      if (value != "all") {
        options.Level = ww::ScreenLevelFromName(value);
        if (!options.Level) {
          Refuse("no level " + std::string(value));
        }
      }
    } else if (arg == "--layout") {
      if (value != "random") {
        options.Layout = ww::ScreenLayoutFromName(value);
        if (!options.Layout) {
          Refuse("no layout " + std::string(value));
        }
      }
    } else if (arg == "--display") {
      if (value == "lcd") {
        options.Display = ww::TScreenDisplay::Lcd;
      } else if (value == "crt") {
        options.Display = ww::TScreenDisplay::Crt;
      } else if (value != "random") {
        Refuse("no display " + std::string(value));
      }
    } else if (arg == "--font") {
      if (value != "all") {
        options.Font = Number<std::size_t>(arg, value);
      }
    } else if (arg == "--count") {
      options.Count = Number<int>(arg, value);
    } else if (arg == "--seed") {
      options.Seed = Number<std::uint64_t>(arg, value);
    } else {
      Refuse("unknown option " + std::string(arg));
    }
  }
  if (options.Output.empty()) {
    Refuse("no output folder");
  }
  if (options.Glyphs.empty()) {
    Refuse("no glyph file (--glyphs)");
  }
  return options;
}

// libpng's simplified interface wants the struct zeroed and its version set before the call. The
// row stride equals the width, as Gray holds one byte per pixel with no padding between rows. A
// zero result is a failure, with its reason in image.message.
void WritePng(const std::filesystem::path& path, const ww::TPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width);
  image.height = static_cast<png_uint_32>(picture.Height);
  image.format = PNG_FORMAT_GRAY;
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.Gray.data(), picture.Width,
                              nullptr) == 0) {
    throw std::runtime_error(path.string() + ": " + image.message);
  }
}

// LetterClassOf counts positions from 1 while the code array counts from 0, hence p and p - 1.
std::string PasswordText(const ww::TPasswordCode& code) {
  std::string text;
  for (int p = 1; p <= ww::PasswordLength; ++p) {
    text += ww::GlyphLetterText(ww::LetterClassOf(p, code[static_cast<std::size_t>(p - 1)]));
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  try {
    const ww::TGlyphSet glyphs = ww::TGlyphSet::Load(options.Glyphs);
    std::filesystem::create_directories(options.Output);
    std::ofstream truth(options.Output / "truth.tsv");
    truth << "file\tlevel\tlayout\tdisplay\tframe\tother_text\tfamily\tfont\tpassword\tcells "
             "(x,y of top left, top right, bottom right, bottom left; picture pixels, centres "
             "at +0.5)\n";
    double slowest = 0;
    double total = 0;
    for (int i = 0; i < options.Count; ++i) {
      ww::TScreenPlan plan;
      // Level and font both step with i. With 6 levels and 4 fonts, picture 7 gets level 1 and
      // font 3, and the pairs start to repeat after 12 pictures.
      plan.Level = options.Level
                       ? *options.Level
                       : ww::ScreenLevels[static_cast<std::size_t>(i) % ww::ScreenLevels.size()];
      plan.Layout = options.Layout;
      plan.Display = options.Display;
      const std::size_t font =
          options.Font ? *options.Font : static_cast<std::size_t>(i) % glyphs.FontCount();
      // The clock covers MakeScreen alone; writing the PNG isn't in the times reported at the end.
      const auto start = std::chrono::steady_clock::now();
      // Each picture has its own seed, so one can be made again alone. With level and font fixed,
      // picture 2 of --seed 5 uses seed 7, as picture 0 of --seed 7 does.
      const ww::TSyntheticScreen screen =
          ww::MakeScreen(glyphs, font, plan, options.Seed + static_cast<std::uint64_t>(i));
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      slowest = std::max(slowest, ms);
      total += ms;
      char name[32];
      std::snprintf(name, sizeof name, "screen-%04d.png", i);
      WritePng(options.Output / name, screen.Picture);
      // MakeScreen picks a display for photo levels only, so a value that is neither LCD nor CRT
      // is written as a dash.
      const char* display = screen.Display == ww::TScreenDisplay::Lcd   ? "lcd"
                            : screen.Display == ww::TScreenDisplay::Crt ? "crt"
                                                                        : "-";
      truth << name << '\t' << ww::ScreenLevelName(plan.Level) << '\t'
            << ww::ScreenLayoutName(screen.Layout) << '\t' << display << '\t'
            << (screen.Frame ? "frame" : "-") << '\t' << (screen.OtherText ? "text" : "-") << '\t'
            << glyphs.Font(font).Family << '\t' << glyphs.Font(font).Name << '\t'
            << PasswordText(screen.Code) << '\t';
      for (std::size_t p = 0; p < screen.Cells.size(); ++p) {
        // A cell is eight numbers joined by commas, x before y for each corner, and cells are
        // parted by a space: "x,y,x,y,x,y,x,y x,y,...". Only the very first corner has nothing
        // before it.
        for (std::size_t c = 0; c < 4; ++c) {
          char corner[48];
          std::snprintf(corner, sizeof corner, "%s%.2f,%.2f", c == 0 ? (p == 0 ? "" : " ") : ",",
                        static_cast<double>(screen.Cells[p][c].X),
                        static_cast<double>(screen.Cells[p][c].Y));
          truth << corner;
        }
      }
      truth << '\n';
    }
    // A stream keeps its failed state, so this one test also finds a file that couldn't be opened
    // before the loop. The pictures have been written by then.
    if (!truth) {
      throw std::runtime_error((options.Output / "truth.tsv").string() + ": cannot be written");
    }
    // The test on Count avoids dividing by zero when no picture was asked for.
    std::cerr << "ww_screen_samples: " << options.Count << " screens in " << options.Output << ", "
              << (options.Count > 0 ? total / options.Count : 0) << " ms each, slowest " << slowest
              << " ms\n";
  } catch (const std::exception& error) {
    std::cerr << "ww_screen_samples: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
