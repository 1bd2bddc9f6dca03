#include "cli/password_input.h"

#include <unistd.h>

#include "cli/line_reader.h"

namespace ww {

bool ForEachPasswordInput(const std::vector<std::string>& arguments, std::FILE* in,
                          TOutputBuffer& out, const std::function<void(const TPasswordInput&)>& each) {
  if (!arguments.empty()) {
    for (const std::string& password : arguments) {
      each({password, 0});
    }
    return true;
  }
  const bool interactive = ::isatty(fileno(in)) != 0;
  TLineReader reader(in, MaxInputLineBytes);
  std::size_t number = 0;
  for (std::string line; reader.Next(line);) {
    each({line, ++number});
    if (interactive) {
      out.Flush();
    }
  }
  return !reader.Failed();
}

}  // namespace ww
