#pragma once

#include <functional>
#include <string_view>
#include <system_error>

namespace ww {

// The steps of a rewrite in place, in their order.
enum class TRewriteStep {
  Reserve,  // the disk space for the longer of the two texts
  Write,    // the new text, padded with empty lines to the old length, over the old one
  Sync,     // the padded text on the disk
  Cut,      // the file cut to the new text's length
  SyncCut,  // the cut on the disk
};

// Overwrites the open file with the bytes where it stands, for a folder that does not let a
// new file be made or swapped in. Every moment leaves a file that reads as the old or the new
// values: the space is reserved first, so a full disk leaves the old file whole (a reader
// stops at the zero bytes a reservation appends); the new text goes over the old one in one
// write, padded with empty lines to the old length, so a file killed before the cut holds the
// new values and empty lines that the next save drops. (A settings file fits in one page,
// which a kill cannot split.)
std::error_code RewriteInPlace(int fd, std::string_view bytes);

// Called before each step; lets tests end the process or fail at any one. Empty: none.
void SetRewriteStepObserver(std::function<void(TRewriteStep)> observer);

}  // namespace ww
