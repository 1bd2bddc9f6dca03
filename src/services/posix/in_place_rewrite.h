#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace ww {

// The steps of a rewrite in place, in their order.
enum class TRewriteStep {
  Reserve,     // the disk space for the old text, the new one and its copy
  Copy,        // an end mark after the old text, and the new text beyond it
  SyncCopy,    // the copy on the disk
  Mark,        // one small write at the start: a header that sends a reader to the copy
  SyncMark,    // the header on the disk
  Front,       // the new text and an end mark over the old one at the start, behind the header
  SyncFront,   // the front on the disk
  Unmark,      // one small write: the new text's first bytes over the header
  SyncUnmark,  // the new text whole at the start on the disk
  Cut,         // the file cut to the new text's length
  SyncCut,     // the cut on the disk
};

// Overwrites the open file with the bytes where it stands, for a folder that does not let a
// new file be made or swapped in. A kill at any moment, whatever the size, leaves a file that
// reads as the old text or the new one: a write of many pages can stop between any two of
// them, so no large write ever goes where a reader looks. An end mark after the old text
// first tells a reader that the text stops there; the new text is written beyond it; then one
// write within the first page, which a kill cannot split, puts a header there that sends a
// reader to that copy; the new text and an end mark go over the old one behind the header;
// one more small write puts the new text's first bytes over the header, and the file is cut
// to the new text. The space is reserved first, so a full disk leaves the old file whole. A
// file that an earlier save left with its header on (killed midway) is completed first. The
// file must be open for reading and writing.
std::error_code RewriteInPlace(int fd, std::string_view bytes);

// How much of a file's bytes is its text: what lies before the end mark that a save in place
// writes after a text, all of them when there is none.
std::size_t ReadableTextLength(std::string_view bytes);

// The longest end mark: a reader that looks for the text of at most N bytes reads N and this
// many more to see whether an end mark follows.
inline constexpr std::size_t EndMarkLength = 16;

// The text of a file that a save in place left with its header on (killed before it could
// take the header off): the copy the header names, when the file is long enough to hold it,
// it is at most `maxLength` bytes and it is the text the header vouches for. Nothing for any
// other file, whose text is read as it stands; an error when the file cannot be read.
std::optional<std::string> PendingRewriteText(int fd, std::size_t maxLength,
                                              std::error_code& error);

// Called before each step; lets tests end the process or fail at any one. Empty: none.
void SetRewriteStepObserver(std::function<void(TRewriteStep)> observer);

}  // namespace ww
