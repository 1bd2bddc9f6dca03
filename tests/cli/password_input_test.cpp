// Standard input as wwpass reads it, however its bytes arrive: a byte order mark split over
// two reads is still a mark, and a line that begins no mark is handed on as soon as it is in.
#include "cli/password_input.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace ww {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view Password = "チロミヲチヲノチインホチテロ";
constexpr std::u16string_view Password16 = u"チロミヲチヲノチインホチテロ";

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Standard input of the reader's own: a pipe whose writer puts in each chunk only once the
// reader has taken every byte of the one before, so that each chunk comes in a read of its
// own. A chunk may also wait until `handedOn` lines have been handed on.
class TStagedInput {
 public:
  struct TChunk {
    std::string Bytes;
    std::size_t AfterLines = 0;
  };

  explicit TStagedInput(std::vector<TChunk> chunks) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    reader_ = fdopen(fds[0], "rb");
    writer_ = std::thread([this, fd = fds[1], chunks = std::move(chunks)] {
      for (const TChunk& chunk : chunks) {
        int pending = 0;
        while (ioctl(fd, FIONREAD, &pending) == 0 && pending > 0)
          std::this_thread::sleep_for(1ms);
        std::unique_lock lock(mutex_);
        // A guard against a reader that waits for more than it needs: the chunk then comes
        // late and the case fails on what was handed on before it.
        if (!handedOnInTime_.wait_for(lock, 10s, [&] { return handedOn_ >= chunk.AfterLines; }))
          late_ = true;
        lock.unlock();
        for (std::string_view rest = chunk.Bytes; !rest.empty();) {
          const ssize_t n = write(fd, rest.data(), rest.size());
          if (n <= 0)
            break;
          rest.remove_prefix(static_cast<std::size_t>(n));
        }
      }
      close(fd);
    });
  }
  ~TStagedInput() {
    writer_.join();
    std::fclose(reader_);
  }
  TStagedInput(const TStagedInput&) = delete;
  TStagedInput& operator=(const TStagedInput&) = delete;

  // The texts of the passwords standard input gives, in order.
  std::vector<std::string> Passwords() {
    std::FILE* sink = std::tmpfile();
    TOutputBuffer out(sink);
    std::vector<std::string> texts;
    ForEachPasswordInput({}, reader_, TTextEncoding::Auto, out, [&](const TPasswordInput& input) {
      texts.emplace_back(input.Text);
      const std::lock_guard lock(mutex_);
      ++handedOn_;
      handedOnInTime_.notify_all();
    });
    std::fclose(sink);
    return texts;
  }
  bool Late() {
    const std::lock_guard lock(mutex_);
    return late_;
  }

 private:
  std::FILE* reader_ = nullptr;
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable handedOnInTime_;
  std::size_t handedOn_ = 0;
  bool late_ = false;
};

TEST(StandardInput, ByteOrderMarkSplitOverReadsIsStillOneMark) {
  const std::string password(Password);
  const std::string le = Utf16(Password16, false) + Utf16(u"\n", false);
  const std::string be = Utf16(Password16, true) + Utf16(u"\n", true);
  const struct {
    const char* Name;
    std::vector<TStagedInput::TChunk> Chunks;
    std::vector<std::string> Passwords;
  } cases[] = {
      {"UTF-8 mark after its first byte", {{"\xEF"}, {"\xBB\xBF" + password + "\n"}}, {password}},
      {"UTF-8 mark after its second byte", {{"\xEF\xBB"}, {"\xBF" + password + "\n"}}, {password}},
      {"UTF-8 mark byte by byte", {{"\xEF"}, {"\xBB"}, {"\xBF"}, {password}}, {password}},
      {"UTF-16LE mark after its first byte", {{"\xFF"}, {"\xFE" + le}}, {password}},
      {"UTF-16BE mark after its first byte", {{"\xFE"}, {"\xFF" + be}}, {password}},
      {"the start of a mark and then the end is a line", {{"\xEF\xBB"}}, {"\xEF\xBB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStagedInput input(c.Chunks);
    EXPECT_EQ(input.Passwords(), c.Passwords);
  }
}

// A person typing at a terminal gets the first line answered before typing the next, also
// when it is shorter than any mark.
TEST(StandardInput, FirstLineThatBeginsNoMarkIsHandedOnAtOnce) {
  const std::string password(Password);
  for (const std::string& first : {std::string("a\n"), std::string("ab\n"), password + "\n"}) {
    SCOPED_TRACE(first);
    TStagedInput input({{first}, {password + "\n", 1}});
    const std::vector<std::string> passwords = input.Passwords();
    EXPECT_FALSE(input.Late()) << "the first line waited for the second";
    ASSERT_FALSE(passwords.empty());
    EXPECT_EQ(passwords.back(), password);
  }
}

}  // namespace
}  // namespace ww
