// wwpass read: the password on a picture of the password screen (a screenshot or a photo).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/integer_option.h"
#include "cli/open_file.h"
#include "cli/output_buffer.h"
#include "cli/record_text.h"
#include "codec/letters.h"
#include "image/image_file.h"
#include "json/json.h"
#include "json/password_text.h"
#include "json/reading_json.h"
#include "reader/read_password.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

constexpr int DefaultLimit = 5;
// Also bounds the check on --limit. The help text and the check's message spell out 100, and the
// help the default 5, so change them together with these constants.
constexpr int MostLimit = 100;
// No picture of a screen comes near this; a file that does is refused before it fills memory.
constexpr std::size_t MostFileBytes = std::size_t{256} << 20U;

constexpr const char* ReadFooter = R"(
Each IMAGE is a PNG or JPEG file (recognised by its contents, not its name) showing the
game's password screen: an emulator's screenshot or a photo of the TV; "-" reads one from
standard input. The reader finds the 14 letters, reads each against the letters its
position can hold, and lists the passwords that fit, likeliest first: those without error
lines before those with. The first is "sure" only when the reading leaves no real doubt;
otherwise compare the candidates with the screen. A file that cannot be read is said on
standard error; with --json it also gets a record, whose "error" says why.
With --json, one record per picture: "image", "error", "found", "sure", "letters" (per
position its likeliest letters with their probabilities), "candidates" (each with the
members of an analysis record and "sure", "confidence", "changed", "log_likelihood"),
"frame" and "cells" (where the letters were read, in the file's pixels) and "lines".

Examples:
  wwpass read screenshot.png
  wwpass read --json photo.jpg | jq -r 'select(.sure) | .candidates[0].password'

Exit status: 0 when every picture was read with a sure candidate, 1 when some picture gave
only unsure candidates or no password, 2 for a usage error, 3 when a file could not be read
(or the output written).)";

// The values are the exit statuses themselves, since Run casts the worst one to int, and they rise
// with severity so that std::max can pick it. 2 is left out because it stands for a usage error. A
// sure picture, an unreadable one and an unsure one together give 3.
enum class TPictureStatus { Sure = 0, Unsure = 1, Unreadable = 3 };

// Why a picture gave no reading, told twice. Reason is a view, so what it points to must outlive
// this object; the string literals used here do.
struct TUnread {
  std::string_view Reason;  // for scripts
  std::string Line;         // for people, in the language asked for
};

// Every byte of a file, or of `in` for "-"; the system's error number when it cannot be read.
int ReadFileBytes(const std::string& path, std::FILE* in, std::string& bytes) {
  // Owns just the file opened here. `in` is borrowed from the caller, so standard input stays open
  // after the read.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
  if (path != "-") {
    opened.reset(OpenToRead(path));
    if (!opened) {
      // 0 means success to the caller, so a failure that left errno at 0 is reported as EIO.
      return errno != 0 ? errno : EIO;
    }
    in = opened.get();
  }
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    // A count below the buffer size means either the end of the file or an error; ferror tells
    // them apart after the loop.
    const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), in);
    bytes.append(buffer.data(), count);
    // Stopping just past the limit keeps an endless input from filling memory. At most one buffer
    // is read beyond it: 268435456 + 65536 bytes. The function still returns 0 then, and ReadOne
    // refuses the file by its size.
    if (count < buffer.size() || bytes.size() > MostFileBytes) {
      break;
    }
  }
  // `bytes` may hold a part of the file here; the nonzero result tells the caller not to use it.
  if (std::ferror(in) != 0) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

// Pairs a fixed word for scripts with a translated line for people. The words are part of the JSON
// output, so renaming one breaks scripts that test for it.
TUnread Unread(TImageFault fault, const TImageDecoding& decoding, const TImageLimits& limits,
               const std::string& shown, TLanguage language) {
  const std::string pixels = std::to_string(decoding.Width * decoding.Height);
  switch (fault) {
    case TImageFault::Empty:
      return {"empty", Word("cli.read.empty", language, {{"image", shown}})};
    case TImageFault::NotAnImage:
      return {"not_an_image", Word("cli.read.not_an_image", language, {{"image", shown}})};
    case TImageFault::Truncated:
      return {"truncated", Word("cli.read.truncated", language, {{"image", shown}})};
    case TImageFault::TooLarge:
      // The same fault has two causes. A pixel count above the limit is reported with that limit;
      // a count within it means that memory was the obstacle, so naming the pixel limit would
      // mislead. Scripts get "too_large" for both.
      if (decoding.Width * decoding.Height > limits.MostPixels) {
        return {"too_large", Word("cli.read.too_large", language,
                                  {{"image", shown},
                                   {"pixels", pixels},
                                   {"limit", std::to_string(limits.MostPixels)}})};
      }
      return {"too_large",
              Word("cli.read.too_much_memory", language, {{"image", shown}, {"pixels", pixels}})};
    case TImageFault::Unsupported:
      return {"unsupported", Word("cli.read.unsupported", language,
                                  {{"image", shown}, {"detail", decoding.Detail}})};
    // None is listed beside Corrupt although ReadOne calls this function only for a real fault;
    // both leave the switch for the return below.
    case TImageFault::Corrupt:
    case TImageFault::None:
      break;
  }
  return {"corrupt",
          Word("cli.read.corrupt", language, {{"image", shown}, {"detail", decoding.Detail}})};
}

// Takes a share from 0 to 1 and rounds to one decimal: 0.987 gives "98.7%", and 0.9996 already
// shows as "100.0%".
std::string Percent(double share) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.1f%%", 100 * share);
  return text.data();
}

void AppendReadingText(std::string& out, const std::string& shown, const TPasswordReading& reading,
                       TLanguage language) {
  out += Word("cli.read.image", language, {{"image", shown}}) + "\n";
  // This line shows the likeliest letter of each position taken by itself, before the candidates,
  // so it can differ from every password listed below it.
  if (reading.Found) {
    out += Word("cli.read.letters", language,
                {{"letters",
                  ShownPassword(CodeToLetters(FirstChoices(reading.Scores)).View(), language)}}) +
           "\n";
  }
  out += ReadingVerdict(reading, language) + "\n";
  if (!reading.Found) {
    return;
  }
  for (std::size_t i = 0; i < reading.Candidates.size(); ++i) {
    const TReadCandidate& c = reading.Candidates[i];
    // Copied into a string at once, so that the text does not depend on the life of what
    // CodeToLetters returns.
    const std::string password(CodeToLetters(c.Code).View());
    const std::initializer_list<TWordValue> values = {{"number", std::to_string(i + 1)},
                                                      {"confidence", Percent(c.Confidence)},
                                                      {"encryption", std::to_string(c.Encryption)}};
    out += c.Sure ? Word("cli.read.sure_candidate", language, values)
                  : Word("cli.read.candidate", language, values);
    out += "\n  " + ShownPassword(password, language) + "\n";
    // The line of marks is left out when no position was changed, as it would mark nothing.
    if (std::find(c.Changed.begin(), c.Changed.end(), true) != c.Changed.end()) {
      out += "  " + ChangedMarkLine(c.Changed) + "\n";
    }
    out +=
        "  " + Word("cli.state", language, {{"summary", StateSummary(c.State, language)}}) + "\n";
    AppendFindingLines(out, c.Report.Findings, language, "  ");
  }
}

class TReadCommand final : public TCommand {
 public:
  // The options are bound to the fields of this object, so it has to stay alive until the command
  // line is parsed and Run has used the values.
  void Configure(CLI::App& command) override {
    command
        .add_option("IMAGE", images_,
                    "PNG or JPEG files of the password screen; - for standard input")
        ->required()
        ->type_name("FILE");
    // The lower bound of 1 also matters to ReadOne, which casts the limit to an unsigned type: a
    // negative value would turn into a huge one.
    command.add_option("--limit", limit_, "Candidates listed per picture (1 to 100, default 5)")
        ->check(IntegerBetween(1, MostLimit, "a count of candidates from 1 to 100"))
        ->type_name("N");
    command.add_flag("--json", json_, "Print JSON Lines: one object per picture");
    command.footer(ReadFooter);
  }

  int Run(const TCommandIo& io) override {
    TOutputBuffer out(io.Out);
    TPictureStatus worst = TPictureStatus::Sure;
    bool written = false;  // a picture's text went out: the next one's follows a blank line
    for (const std::string& image : images_) {
      std::string text;
      // A refused picture does not end the loop; it only raises the status, and the pictures after
      // it are still read.
      worst = std::max(worst, ReadOne(image, io, text));
      // The blank line goes between texts, not after them. If the second of three pictures is
      // unreadable, its text is empty, so a single blank line separates the first and the third.
      // JSON Lines get none.
      if (!json_ && written && !text.empty()) {
        out.Text() += "\n";
      }
      written = written || !text.empty();
      out.Text() += text;
      out.Flush();  // a person waits for each picture
    }
    out.Finish();
    return static_cast<int>(worst);
  }

 private:
  TPictureStatus ReadOne(const std::string& image, const TCommandIo& io, std::string& text) const {
    // The translated name of standard input is for people only; JSON records carry `image` as it
    // was given, "-" included.
    const std::string shown =
        image == "-" ? std::string(Word("cli.read.standard_input", io.Language)) : image;
    std::string bytes;
    const int error = ReadFileBytes(image, io.In, bytes);
    if (error != 0) {
      return Refuse(image,
                    {"unreadable", Word("cli.read.unreadable", io.Language,
                                        {{"image", shown}, {"reason", std::strerror(error)}})},
                    text);
    }
    // Must follow the check of `error`, because ReadFileBytes reports success for a file it
    // stopped reading at the limit. Decoding such a cut file would blame its contents instead of
    // its size.
    if (bytes.size() > MostFileBytes) {
      return Refuse(
          image,
          {"too_large", Word("cli.read.file_too_large", io.Language,
                             {{"image", shown}, {"limit", std::to_string(MostFileBytes)}})},
          text);
    }
    const TImageDecoding decoding = DecodeImageFile(bytes, limits_);
    bytes = {};
    if (decoding.Fault != TImageFault::None) {
      return Refuse(image, Unread(decoding.Fault, decoding, limits_, shown, io.Language), text);
    }
    TReadOptions options;
    options.CandidateLimit = static_cast<std::size_t>(limit_);
    const TPasswordReading reading = ReadPassword(decoding.Picture, options);
    if (json_) {
      AppendJsonLine(text, ReadingToJson(image, reading, decoding.Scale, io.Language));
    } else {
      AppendReadingText(text, shown, reading, io.Language);
    }
    // The emptiness test has to come before the access to the first candidate. Just that candidate
    // counts: a picture with no password and one with an unsure first candidate both end as
    // Unsure, exit status 1.
    const bool sure = reading.Found && !reading.Candidates.empty() && reading.Candidates[0].Sure;
    return sure ? TPictureStatus::Sure : TPictureStatus::Unsure;
  }

  // The line for people goes to standard error in both modes. Without --json `text` stays empty,
  // which is how Run knows that no blank line is due; with --json the picture still gets its
  // record, so the output has one for every image.
  TPictureStatus Refuse(const std::string& image, const TUnread& unread, std::string& text) const {
    std::fprintf(stderr, "wwpass: %s\n", unread.Line.c_str());
    if (json_) {
      AppendJsonLine(text, UnreadPictureToJson(image, unread.Reason, unread.Line));
    }
    return TPictureStatus::Unreadable;
  }

  std::vector<std::string> images_;
  int limit_ = DefaultLimit;
  bool json_ = false;
  // Used both for decoding and for the message of a refusal, so the limit a person reads is the
  // one that was applied.
  TImageLimits limits_;
};

}  // namespace

std::unique_ptr<TCommand> MakeReadCommand() {
  return std::make_unique<TReadCommand>();
}

}  // namespace ww
