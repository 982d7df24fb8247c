#include "Shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "Paths.h"
#include "ScreenSaverInstall.h"

namespace lv::platform {
namespace {

ShellHandler& Handler() {
  static ShellHandler handler;
  return handler;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsExecutableFile(const std::string& path) {
  return FileExists(path) && ::access(path.c_str(), X_OK) == 0;
}

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Open(const std::string& path, const std::string& workdir) {
  // Bare names (the link files) are found in the working folder, as the shell would.
  const std::string resolved = (!workdir.empty() && path.find('/') == std::string::npos)
                                   ? (workdir.back() == '/' ? workdir : workdir + "/") + path
                                   : path;
  if (Lower(ExtensionPart(resolved)) == ".url") {
    if (const auto target = UrlFileTarget(ReadSmallFile(resolved))) {
      SpawnDetached({"xdg-open", *target}, workdir);
    }
    return;
  }
  if (IsExecutableFile(resolved)) {
    SpawnDetached({resolved}, workdir);
    return;
  }
  SpawnDetached({"xdg-open", resolved}, workdir);
}

}  // namespace

void SetShellHandler(ShellHandler handler) {
  Handler() = std::move(handler);
}

void ShellExecute(ShellVerb verb, const std::string& path, const std::string& workdir) {
  if (Handler()) {
    Handler()(verb, path, workdir);
    return;
  }
  switch (verb) {
    case ShellVerb::Open:
      Open(path, workdir);
      break;
    case ShellVerb::Install:
      InstallScreenSaver(path);
      break;
  }
}

std::optional<std::string> UrlFileTarget(const std::string& fileContent) {
  std::istringstream lines(fileContent);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("URL=", 0) != 0) continue;
    const std::string url = line.substr(4);
    const std::string lower = Lower(url);
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
      if (lower.rfind(scheme, 0) == 0) return url;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool SpawnDetached(const std::vector<std::string>& argv, const std::string& workdir) {
  if (argv.empty()) return false;
  // Everything the child needs is prepared before fork: after it only async-signal-safe
  // calls are made.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const char* dir = workdir.empty() ? nullptr : workdir.c_str();
  const bool search = argv[0].find('/') == std::string::npos;

  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::setsid();
    if (::fork() != 0) ::_exit(0);  // the grandchild is adopted by init: no zombie here
    if (dir != nullptr && ::chdir(dir) != 0) ::_exit(127);
    if (search) {
      ::execvp(args[0], args.data());
    } else {
      ::execv(args[0], args.data());
    }
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace lv::platform
