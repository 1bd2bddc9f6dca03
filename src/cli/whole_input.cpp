/*
 * Reads a file or the given stream to its end in 64 KB chunks, refusing input above a byte limit.
 * Failures leave as exceptions whose text names the source.
 */
#include "cli/whole_input.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "cli/open_file.h"

namespace ww {
namespace {

std::string NameOf(const std::string& path) {
  return path == "-" ? std::string("standard input") : "'" + path + "'";
}

std::string Failure(const std::string& path, int error) {
  return NameOf(path) + " could not be read: " + std::strerror(error);
}

// The limit in the largest unit it is a whole number of.
std::string SizeText(std::size_t bytes) {
  // Only exact multiples move up a unit: 1048576 gives "1 MB", 1049600 gives "1025 KB" and 1536
  // stays "1536 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
    return std::to_string(bytes >> 20) + " MB";
  }
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) {
    return std::to_string(bytes >> 10) + " KB";
  }
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string ReadWholeInput(const std::string& path, std::FILE* in, std::size_t maxBytes) {
  // Owns only a file opened here and closes it on a throw too; the caller's stream stays open.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
  if (path != "-") {
    opened.reset(OpenToRead(path));
    if (!opened) {
      throw std::runtime_error(Failure(path, errno));
    }
    in = opened.get();
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, in);
    bytes.append(buffer, count);
    // Tested before the short-read exit, so an excess in the last chunk is caught as well.
    if (bytes.size() > maxBytes) {
      throw std::runtime_error(NameOf(path) + " holds more than " + SizeText(maxBytes) +
                               ", the most that is read");
    }
    if (count < sizeof buffer) {
      break;
    }
  }
  // A short count means either end of input or an error; only ferror tells them apart.
  if (std::ferror(in) != 0) {
    throw std::runtime_error(Failure(path, errno));
  }
  return bytes;
}

}  // namespace ww
