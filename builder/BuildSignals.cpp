/*
 * Changes how the process takes signals, using process-wide actions. StopSignalsAsCancel keeps the
 * earlier actions in file-level storage, and its handler only records a number, which Requested
 * polls and the destructor raises again. That storage is shared, so two such objects must not live
 * at once: the second would save the first one's handler as the earlier action.
 */
#include "builder/BuildSignals.h"

#include <array>
#include <csignal>
#include <initializer_list>

namespace lv {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};
std::array<struct sigaction, kEndingSignals.size()> previous{};
// A handler may interrupt any statement, so the flag has the type the language lets it write.
volatile std::sig_atomic_t requested = 0;

void Request(int signal) {
  requested = signal;
}

}  // namespace

void IgnoreWriteSignals() {
  for (const int signal : {SIGXFSZ, SIGPIPE}) std::signal(signal, SIG_IGN);
}

void CatchStopSignals(void (*handler)(int)) {
  struct sigaction stop {};
  stop.sa_handler = handler;
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPOLL,
                           SIGPROF, SIGVTALRM, SIGXCPU, SIGPWR}) {
    ::sigaction(signal, &stop, nullptr);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) ::sigaction(signal, &stop, nullptr);
}

StopSignalsAsCancel::StopSignalsAsCancel() {
  requested = 0;
  struct sigaction stop {};
  stop.sa_handler = Request;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &stop, nullptr);
  }
}

StopSignalsAsCancel::~StopSignalsAsCancel() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &previous[i], nullptr);
  }
  // Raised only after the loop: with Request still installed, the raise would merely set the flag
  // again.
  if (requested != 0) std::raise(requested);
}

bool StopSignalsAsCancel::Requested() {
  return requested != 0;
}

}  // namespace lv
