/*
 * Starts a child with its standard streams redirected, and keeps its exit status from the one wait
 * that reaps it. Running, Wait and WaitForEnd share exited_ and status_, so a child already reaped
 * is not waited for again. Run builds on this and passes input and output through files, so no
 * pipe can fill up and stall the child.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/Fixtures.h"

extern char** environ;

namespace lv::testing {

Process::Process(const std::vector<std::string>& command, const std::vector<std::string>& env,
                 const ProcessFiles& files) {
  std::vector<std::string> args = command;
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The caller's entries come first, so a lookup that takes the first match, as glibc's getenv
  // does, prefers them to inherited ones.
  std::vector<std::string> environment = env;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  // Pointers are taken once the list is complete, because growth could move the strings.
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!files.in.empty())
    posix_spawn_file_actions_addopen(&actions, 0, files.in.c_str(), O_RDONLY, 0);
  if (!files.out.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  if (files.errFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, files.errFd, 2);
  } else if (!files.err.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Ignored signals stay ignored across exec, so all are put back to their default action.
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  if (Running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool Process::Running() {
  if (pid_ <= 0 || exited_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  exited_ = true;
  // A child ended by a signal gives 128 plus its number, as in shells: SIGKILL (9) gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

int Process::Wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (Running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A last check after the deadline; -1 means the child still runs, and it is left running.
  return Running() ? -1 : status_;
}

int Process::WaitForEnd(long* peakKb) {
  int status = 0;
  rusage usage{};
  // peakKb is written only if this call reaps the child.
  if (pid_ > 0 && !exited_ && ::wait4(pid_, &status, 0, &usage) == pid_) {
    exited_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (peakKb != nullptr) *peakKb = usage.ru_maxrss;
  }
  return status_;
}

void Process::Signal(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

std::string Outcome::LastErrLine() const {
  // "a\nb\n\n" is trimmed to "a\nb" and gives "b"; with no newline found, npos + 1 wraps to 0, so
  // empty text stays empty.
  const std::string trimmed = err.substr(0, err.find_last_not_of('\n') + 1);
  return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

Outcome Run(const std::vector<std::string>& command, const std::filesystem::path& dir,
            const std::string& input) {
  const ProcessFiles files{(dir / "stdin").string(), (dir / "stdout").string(),
                           (dir / "stderr").string()};
  fixtures::WriteFile(files.in, fixtures::Bytes(input.begin(), input.end()));
  Outcome run;
  {
    // The block ends before the files are read, so a child that outlasts the minute is killed
    // first.
    Process program(command, {}, files);
    run.exit = program.Wait(std::chrono::minutes(1));
  }
  const auto text = [](const fixtures::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
  };
  run.out = text(fixtures::ReadFile(files.out));
  run.err = text(fixtures::ReadFile(files.err));
  for (const auto& file : {files.in, files.out, files.err}) std::filesystem::remove(file);
  return run;
}

}  // namespace lv::testing
