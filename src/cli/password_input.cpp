#include "cli/password_input.h"

#include <unistd.h>

#include "cli/line_reader.h"

namespace ww {

bool ForEachPasswordInput(const std::vector<std::string>& arguments, std::FILE* in,
                          TOutputBuffer& out, const std::function<void(std::string_view)>& each) {
  if (!arguments.empty()) {
    for (const std::string& password : arguments) {
      each(password);
    }
    return true;
  }
  const bool interactive = ::isatty(fileno(in)) != 0;
  TLineReader reader(in, MaxInputLineBytes);
  for (std::string line; reader.Next(line);) {
    each(line);
    if (interactive) {
      out.Flush();
    }
  }
  return !reader.Failed();
}

}  // namespace ww
