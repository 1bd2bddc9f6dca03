#include "services/posix/in_place_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ww {
namespace {

// The header a save in place puts at the start of the file while it rewrites it: a zero byte,
// which no settings text starts with, then where the copy of the new text lies, its length and
// its hash, on one line.
constexpr std::string_view HeaderMark{"\0wwanalyzer-save ", 17};
// What a save writes after a text to end it for a reader, before it writes anything beyond:
// zero bytes, which a reader otherwise drops, around a name no one writes into a settings file.
// It is written within one page, so that a kill leaves it whole or not there.
constexpr std::string_view EndMark{"\0wwanalyzer-end\0", 16};
static_assert(EndMark.size() == EndMarkLength);
// The room the header may take: far less than a page, so that writing it, and writing the new
// text's first bytes over it, are each one write a kill cannot split.
constexpr std::size_t HeaderRoom = 128;
constexpr std::size_t HashDigits = 16;

std::function<void(TRewriteStep)>& Observer() {
  static std::function<void(TRewriteStep)> observer;
  return observer;
}

void Before(TRewriteStep step) {
  if (Observer())
    Observer()(step);
}

std::error_code LastError() {
  return {errno, std::system_category()};
}

// FNV-1a: enough to tell the copy a header vouches for from anything else in its place.
std::uint64_t TextHash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string Header(std::uint64_t copyAt, std::uint64_t length, std::uint64_t hash) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string header(HeaderMark);
  header += std::to_string(copyAt) + " " + std::to_string(length) + " ";
  for (int shift = 60; shift >= 0; shift -= 4)
    header += Hex[(hash >> shift) & 0xF];
  return header + "\n";
}

struct THeader {
  std::uint64_t CopyAt = 0;
  std::uint64_t Length = 0;
  std::uint64_t Hash = 0;
  std::size_t Size = 0;  // the header's own bytes, its line end included
};

// The header at the start of `head`, when there is one that names a copy lying beyond both
// the header and the place the new text takes at the start (its bytes and an end mark).
std::optional<THeader> ParseHeader(std::string_view head) {
  if (!head.starts_with(HeaderMark))
    return std::nullopt;
  THeader header;
  const char* at = head.data() + HeaderMark.size();
  const char* end = head.data() + head.size();
  auto number = [&](std::uint64_t& value, int base, char after) {
    const auto [next, failure] = std::from_chars(at, end, value, base);
    if (failure != std::errc() || next == end || *next != after)
      return false;
    at = next + 1;
    return true;
  };
  if (!number(header.CopyAt, 10, ' ') || !number(header.Length, 10, ' '))
    return std::nullopt;
  const char* hashAt = at;
  if (!number(header.Hash, 16, '\n') || static_cast<std::size_t>(at - hashAt) != HashDigits + 1)
    return std::nullopt;
  header.Size = static_cast<std::size_t>(at - head.data());
  if (header.CopyAt < header.Size || header.CopyAt < header.Length + EndMark.size())
    return std::nullopt;
  return header;
}

// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
std::size_t ReadAt(int fd, char* into, std::size_t size, std::uint64_t offset,
                   std::error_code& error) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t count =
        pread(fd, into + filled, size - filled, static_cast<off_t>(offset + filled));
    if (count < 0) {
      if (errno == EINTR)
        continue;
      error = LastError();
      break;
    }
    if (count == 0)
      break;
    filled += static_cast<std::size_t>(count);
  }
  return filled;
}

std::error_code WriteAt(int fd, std::string_view bytes, std::uint64_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return {};
}

std::uint64_t FileSize(int fd, std::error_code& error) {
  struct stat info;
  if (fstat(fd, &info) != 0) {
    error = LastError();
    return 0;
  }
  return static_cast<std::uint64_t>(info.st_size);
}

// Where the text a reader sees ends: at the first end mark, else at the end of the file.
std::uint64_t TextEnd(int fd, std::uint64_t size, std::error_code& error) {
  constexpr std::size_t Chunk = 1 << 20;
  // Each chunk begins with the last bytes of the one before, so a mark across two is found.
  constexpr std::size_t Overlap = EndMarkLength - 1;
  std::string buffer(Overlap + Chunk, '\0');
  std::size_t kept = 0;
  for (std::uint64_t offset = 0; offset < size;) {
    const std::size_t count = ReadAt(fd, buffer.data() + kept, Chunk, offset, error);
    if (error)
      return 0;
    const std::string_view seen(buffer.data(), kept + count);
    if (const std::size_t mark = seen.find(EndMark); mark != std::string_view::npos)
      return offset - kept + mark;
    if (count < Chunk)
      return offset + count;
    offset += count;
    kept = std::min(Overlap, seen.size());
    std::memmove(buffer.data(), seen.data() + seen.size() - kept, kept);
  }
  return size;
}

// The end mark for a text that ends at `offset`, preceded by zero bytes up to the next page
// when it would cross into it there: a kill splits a write only between pages, and a part of
// the zero bytes alone changes nothing a reader sees.
std::string EndMarkAt(std::uint64_t offset) {
  const auto page =
      static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
  const std::uint64_t inPage = offset % page;
  std::string mark;
  if (inPage + EndMark.size() > page)
    mark.assign(static_cast<std::size_t>(page - inPage), '\0');
  return mark + std::string(EndMark);
}

struct TPending {
  std::string Text;
  std::size_t HeaderSize = 0;
};

std::optional<TPending> ReadPending(int fd, std::size_t maxLength, std::error_code& error) {
  char head[HeaderRoom];
  const std::size_t count = ReadAt(fd, head, sizeof head, 0, error);
  if (error)
    return std::nullopt;
  const std::optional<THeader> header = ParseHeader({head, count});
  if (!header)
    return std::nullopt;
  const std::uint64_t size = FileSize(fd, error);
  if (error || header->Length > maxLength || header->CopyAt > size ||
      header->Length > size - header->CopyAt) {
    return std::nullopt;
  }
  TPending pending{std::string(static_cast<std::size_t>(header->Length), '\0'), header->Size};
  if (ReadAt(fd, pending.Text.data(), pending.Text.size(), header->CopyAt, error) !=
          pending.Text.size() ||
      TextHash(pending.Text) != header->Hash) {
    return std::nullopt;
  }
  return pending;
}

std::error_code Synced(int fd) {
  return fdatasync(fd) == 0 ? std::error_code() : LastError();
}

// From a file whose header sends readers to a copy of `text`: the text and an end mark at the
// start behind the header, then its first bytes over the header in one small write, then the
// cut. The header and the end mark after a short text each lie within the first page.
std::error_code Settle(int fd, std::string_view text, std::size_t headerSize) {
  std::error_code error;
  Before(TRewriteStep::Front);
  if (text.size() >= headerSize) {
    if ((error = WriteAt(fd, text.substr(headerSize), headerSize)) ||
        (error = WriteAt(fd, EndMark, text.size()))) {
      return error;
    }
  }
  Before(TRewriteStep::SyncFront);
  if ((error = Synced(fd)))
    return error;
  // Shorter than the header, the text and its end mark go in whole.
  std::string first(text.substr(0, std::min(headerSize, text.size())));
  if (text.size() < headerSize)
    first += EndMark;
  Before(TRewriteStep::Unmark);
  if ((error = WriteAt(fd, first, 0)))
    return error;
  Before(TRewriteStep::SyncUnmark);
  if ((error = Synced(fd)))
    return error;
  Before(TRewriteStep::Cut);
  if (ftruncate(fd, static_cast<off_t>(text.size())) != 0)
    return LastError();
  Before(TRewriteStep::SyncCut);
  return fsync(fd) == 0 ? std::error_code() : LastError();
}

}  // namespace

std::optional<std::string> PendingRewriteText(int fd, std::size_t maxLength,
                                              std::error_code& error) {
  std::optional<TPending> pending = ReadPending(fd, maxLength, error);
  if (!pending)
    return std::nullopt;
  return std::move(pending->Text);
}

std::size_t ReadableTextLength(std::string_view bytes) {
  return std::min(bytes.find(EndMark), bytes.size());
}

std::error_code RewriteInPlace(int fd, std::string_view bytes) {
  std::error_code error;
  // A save that a kill stopped with its header on is finished first, so that this one starts
  // from a plain file and the file never grows from one stopped save to the next.
  if (const std::optional<TPending> pending = ReadPending(fd, SIZE_MAX, error)) {
    if ((error = Settle(fd, pending->Text, pending->HeaderSize)))
      return error;
  }
  if (error)
    return error;
  const std::uint64_t oldSize = FileSize(fd, error);
  const std::uint64_t textEnd = error ? 0 : TextEnd(fd, oldSize, error);
  if (error)
    return error;

  // The copy lies beyond the old text's end mark, beyond the new text's place at the start
  // (with its own end mark) and beyond the header. What follows an end mark no reader sees,
  // and a save that a kill stopped before its header may have left anything there.
  const std::string oldEnd = textEnd < oldSize ? std::string() : EndMarkAt(textEnd);
  const std::uint64_t length = bytes.size();
  const std::uint64_t copyAt = std::max({textEnd + std::max(oldEnd.size(), EndMark.size()),
                                         length + EndMark.size(), std::uint64_t{HeaderRoom}});
  Before(TRewriteStep::Reserve);
  if (const int failure = posix_fallocate(fd, 0, static_cast<off_t>(copyAt + length));
      failure != 0) {
    // A reservation cut short may have grown the file by zero bytes, which a reader drops;
    // give them back all the same.
    if (ftruncate(fd, static_cast<off_t>(oldSize)) != 0) {
      // The old text reads the same either way.
    }
    return {failure, std::system_category()};
  }
  Before(TRewriteStep::Copy);
  if (!oldEnd.empty() && (error = WriteAt(fd, oldEnd, textEnd)))
    return error;
  if ((error = WriteAt(fd, bytes, copyAt)))
    return error;
  Before(TRewriteStep::SyncCopy);
  if ((error = Synced(fd)))
    return error;
  const std::string header = Header(copyAt, length, TextHash(bytes));
  Before(TRewriteStep::Mark);
  if ((error = WriteAt(fd, header, 0)))
    return error;
  Before(TRewriteStep::SyncMark);
  if ((error = Synced(fd)))
    return error;
  return Settle(fd, bytes, header.size());
}

void SetRewriteStepObserver(std::function<void(TRewriteStep)> observer) {
  Observer() = std::move(observer);
}

}  // namespace ww
