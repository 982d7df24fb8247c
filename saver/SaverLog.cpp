#include "saver/SaverLog.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "builder/TerminalText.h"

namespace lv::saver {
namespace {

bool verbose = false;

// "HH:MM:SS.mmm " in local time.
std::string TimeOfDay() {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, ".%03ld ",
                static_cast<long>(now.tv_usec / 1000));
  return text;
}

// Each line of text after prefix, escaped, in one write so that lines of two processes
// sharing the log do not interleave.
void Write(const std::string& prefix, std::string_view text) {
  std::string lines;
  while (true) {
    const auto newline = text.find('\n');
    lines += "lvsaver: " + prefix + TerminalText(text.substr(0, newline)) + "\n";
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void SetVerbose(bool on) {
  verbose = on;
}

bool Verbose() {
  return verbose;
}

void Say(std::string_view text) {
  Write({}, text);
}

void Note(std::string_view text) {
  if (verbose) Write(TimeOfDay(), text);
}

}  // namespace lv::saver
