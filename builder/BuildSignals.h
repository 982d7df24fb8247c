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

}  // namespace lv
