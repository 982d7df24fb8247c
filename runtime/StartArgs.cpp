/*
 * Turns the first command-line argument, and a window handle given with it, into the way the
 * program starts. Anything it does not recognise gives a default TStart.
 */
#include "runtime/StartArgs.h"

#include <cctype>

namespace lv::runtime {

namespace {

// A window handle as Windows writes it, in decimal; 0 for anything else.
std::uintptr_t Handle(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  std::uintptr_t value = 0;
  for (; *text != '\0'; ++text) {
    // One stray character voids the whole handle: "12a" gives 0, not 12.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return 0;
    value = value * 10 + static_cast<std::uintptr_t>(*text - '0');
  }
  return value;
}

}  // namespace

TStart ReadStartArgs(int argc, const char* const* argv) {
  if (argc < 2 || argv[1] == nullptr) return {};
  const char* arg = argv[1];
  // Accepts "/p", "-P" or "/p:1234", but not "/preview", whose third character is neither the end
  // nor a colon.
  if ((arg[0] != '/' && arg[0] != '-') || arg[1] == '\0' || (arg[2] != '\0' && arg[2] != ':'))
    return {};
  TStart start;
  switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
    case 'p':
      start.Kind = TStartKind::Preview;
      break;
    case 'c':
      start.Kind = TStartKind::Configure;
      break;
    default:
      return {};
  }
  // After a colon the next argument is ignored, even when nothing follows the colon and the handle
  // is 0.
  start.Window = arg[2] == ':' ? Handle(arg + 3) : argc > 2 ? Handle(argv[2]) : 0;
  return start;
}

}  // namespace lv::runtime
