#include "builder/BuildSignals.h"

#include <csignal>
#include <initializer_list>

namespace lv {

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

}  // namespace lv
