/*
 * Hands WwpassMain the arguments without the program name and returns its status.
 */
#include "cli/wwpass_main.h"

int main(int argc, char** argv) {
  return ww::WwpassMain({argv + 1, argv + argc});
}
