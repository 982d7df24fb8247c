// The signals that would end a build half-way, with its temporary file left beside the show,
// and how the builders take them instead.
#pragma once

namespace lv {

// Ignores the signals a failed write raises: a file past the size limit (SIGXFSZ) and a pipe
// whose reader has gone (SIGPIPE). The write then fails with EFBIG or EPIPE, and the build
// cleans up and says so.
void IgnoreWriteSignals();

// Makes handler take every signal that would otherwise end the process from outside it
// (Ctrl+C, Ctrl+\, a closed terminal, kill, timers, user and real-time signals), so that a
// build stops through its clean-up. Signals that report a fault of the program itself are
// left alone, as are those IgnoreWriteSignals ignores.
void CatchStopSignals(void (*handler)(int));

// While it lives, the signals that end a program from outside — TERM (a logout, a shutdown),
// HUP (a closed terminal) and INT (Ctrl+C) — only ask the build to stop, as Cancel does;
// one the program ignored stays ignored. The destructor puts back what was there and, where
// one of them came, raises it again, so that the program ends as it was asked to once the
// build has cleaned up.
class StopSignalsAsCancel {
 public:
  StopSignalsAsCancel();
  ~StopSignalsAsCancel();
  StopSignalsAsCancel(const StopSignalsAsCancel&) = delete;
  StopSignalsAsCancel& operator=(const StopSignalsAsCancel&) = delete;

  // True once one of the signals has come.
  static bool Requested();
};

}  // namespace lv
