#include "platform/linux/Shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "InstallNames.h"
#include "platform/Paths.h"
#include "platform/ShellVerb.h"
#include "platform/System.h"

namespace lv::platform {
namespace {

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

// A Windows executable begins with the DOS header's "MZ".
bool IsWindowsProgram(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {};
  return in.read(magic, sizeof magic) && magic[0] == 'M' && magic[1] == 'Z';
}

bool Open(const std::string& path, const std::string& workdir) {
  // Bare names (the link files) are found in the working folder, as the shell would.
  const std::string resolved = (!workdir.empty() && path.find('/') == std::string::npos)
                                   ? (workdir.back() == '/' ? workdir : workdir + "/") + path
                                   : path;
  if (Lower(ExtensionPart(resolved)) == ".url") {
    std::error_code error;
    const std::string folder = FolderPart(std::filesystem::absolute(resolved, error).string());
    if (const auto target = UrlFileTarget(ReadSmallFile(resolved), folder)) {
      return SpawnDetached({"xdg-open", *target}, workdir);
    }
    return false;
  }
  if (FileExists(resolved) && IsWindowsProgram(resolved)) {
    return SpawnDetached({"wine", resolved}, workdir);
  }
  if (IsExecutableFile(resolved)) {
    return SpawnDetached({resolved}, workdir);
  }
  return SpawnDetached({"xdg-open", resolved}, workdir);
}

// The local path of a file:// URL ("file:///p" or "file://localhost/p"), percent-decoded,
// without its query and fragment; nothing for another host or a bad or NUL escape.
std::optional<std::string> FileUrlPath(const std::string& url) {
  std::string rest = url.substr(std::string("file://").size());
  if (Lower(rest).rfind("localhost/", 0) == 0) rest.erase(0, std::string("localhost").size());
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    if (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      return std::nullopt;
    }
    const char decoded = static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
    if (decoded == '\0') return std::nullopt;
    path += decoded;
    i += 2;
  }
  return path;
}

// True when path names something strictly inside folder once both are made canonical, so
// neither ".." nor a symbolic link leads out of it.
bool LiesInside(const std::string& path, const std::string& folder) {
  std::error_code error;
  const auto canonicalFolder = std::filesystem::weakly_canonical(folder, error);
  if (error) return false;
  const auto canonicalPath = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  const auto relative = canonicalPath.lexically_relative(canonicalFolder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

bool RunShellVerb(ShellVerb verb, const std::string& path, const std::string& workdir) {
  switch (verb) {
    case ShellVerb::Open:
      return Open(path, workdir);
    case ShellVerb::Install:
      return SpawnDetached(
          {InstallFolder() + names::kWizardProgram, kScreenSaverSettingsOption, path}, workdir);
  }
  return false;
}

std::optional<std::string> UrlFileTarget(const std::string& fileContent,
                                         const std::string& linkFolder) {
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
    if (lower.rfind("file://", 0) == 0 && !linkFolder.empty()) {
      const auto path = FileUrlPath(url);
      if (path && LiesInside(*path, linkFolder)) return url;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool CanOpenWindowsPrograms() {
  return ProgramOnPath("wine");
}

bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;  // the current folder is never searched
    if (IsExecutableFile(folder + "/" + name)) return true;
  }
  return false;
}

namespace {

// SpawnDetached; with standard files given (input, output, error), those take the place of
// ours in the process.
bool Spawn(const std::vector<std::string>& argv, const std::string& workdir,
           const int* standard = nullptr) {
  if (argv.empty()) return false;
  // Everything the child needs is prepared before fork: after it only async-signal-safe
  // calls are made.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const char* dir = workdir.empty() ? nullptr : workdir.c_str();
  const bool search = argv[0].find('/') == std::string::npos;
  // The grandchild writes a byte here when it cannot become the program; a successful exec
  // closes the pipe (O_CLOEXEC) without a word.
  int failed[2];
  if (::pipe2(failed, O_CLOEXEC) != 0) return false;

  const pid_t child = ::fork();
  if (child < 0) {
    ::close(failed[0]);
    ::close(failed[1]);
    return false;
  }
  if (child == 0) {
    ::close(failed[0]);
    ::setsid();
    // The grandchild is adopted by init: no zombie here.
    if (const pid_t grandchild = ::fork(); grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    bool ready = true;
    for (int fd = STDIN_FILENO; standard != nullptr && fd <= STDERR_FILENO; ++fd)
      ready = ready && ::dup2(standard[fd], fd) == fd;
    // It gets standard input, output and error, and none of the starter's other files.
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    // Nor the signals its starter blocks (the watcher blocks those its event loop takes) or
    // ignores (the watcher ignores SIGPIPE).
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (ready && (dir == nullptr || ::chdir(dir) == 0)) {
      if (search) {
        ::execvp(args[0], args.data());
      } else {
        ::execv(args[0], args.data());
      }
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(failed[1], &byte, 1);
    ::_exit(127);
  }
  ::close(failed[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  char byte = 0;
  ssize_t n;
  while ((n = ::read(failed[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  ::close(failed[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv, const std::string& workdir) {
  return Spawn(argv, workdir);
}

bool SpawnDaemon(const std::vector<std::string>& argv, int errorFile) {
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return false;
  const int standard[] = {null, null, errorFile >= 0 ? errorFile : null};
  const bool started = Spawn(argv, {}, standard);
  ::close(null);
  return started;
}

}  // namespace lv::platform
