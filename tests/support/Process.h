// Programs started by tests and benchmarks: spawned from an argument vector without a shell,
// every signal at its default as from a shell, killed if still running when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace lv::testing {

// Where a started program's standard files go. An empty name leaves the file as the test
// has it; errFd, when set, is the standard error instead of a file.
struct ProcessFiles {
  std::string in = {};
  std::string out = "/dev/null";
  std::string err = {};
  int errFd = -1;
};

class Process {
 public:
  // command[0] is the program's path; env holds NAME=VALUE entries put before the test's own.
  explicit Process(const std::vector<std::string>& command,
                   const std::vector<std::string>& env = {}, const ProcessFiles& files = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running();
  // The exit status once the program has ended within the timeout (128 + the signal for one
  // ended by a signal); -1 while it runs on or when it did not start.
  int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits for the end however long it takes: the exit status, and the program's peak resident
  // memory in KiB where asked.
  int WaitForEnd(long* peakKb = nullptr);
  void Signal(int signal);
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

// What a program that ran to its end left behind.
struct Outcome {
  int exit = -1;
  std::string out, err;
  // The last line the program wrote on its standard error.
  std::string LastErrLine() const;
};

// Runs command to its end (within a minute), input as its standard input and its standard
// output and error caught in scratch files of dir.
Outcome Run(const std::vector<std::string>& command, const std::filesystem::path& dir,
            const std::string& input = {});

}  // namespace lv::testing
