/*
 * Reads a named file or an already open stream to its end in binary blocks, turning a failure into
 * an exception.
 */
#include "cli/whole_input.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace ww {
namespace {

std::string Failure(const std::string& path, int error) {
  const std::string name = path == "-" ? std::string("standard input") : "'" + path + "'";
  return name + " could not be read: " + std::strerror(error);
}

}  // namespace

std::string ReadWholeInput(const std::string& path, std::FILE* in) {
  // Stays null for "-", so the caller's stream is not closed here; an opened file is closed on
  // return and on a throw.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
  if (path != "-") {
    opened.reset(std::fopen(path.c_str(), "rb"));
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
    // A short count means the end or an error; ferror tells them apart below.
    if (count < sizeof buffer) {
      break;
    }
  }
  if (std::ferror(in) != 0) {
    throw std::runtime_error(Failure(path, errno));
  }
  return bytes;
}

}  // namespace ww
