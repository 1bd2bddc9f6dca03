#pragma once

#include <cstddef>

namespace ww {

// The descriptor-level writes of TOutputBuffer, which differ by system.

// Writes at most `size` bytes of `data` to `fd`; the count written, or -1 with errno set (EINTR
// when Ctrl-C cut the write short). UTF-8 written to a Windows console is shown as its
// characters, whatever the console's code page.
long long WriteSome(int fd, const char* data, std::size_t size);

// Whether a write would go through at once (a pipe with room, a file, a terminal); a reader
// that has gone counts too, so that the write meets its broken pipe.
bool WritableNow(int fd);

// What one write to a pipe with room takes whole.
std::size_t AtomicPipeBytes();

}  // namespace ww
