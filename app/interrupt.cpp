/*
 * Keeps the last caught signal number in one flag that the handler writes and the others read,
 * zero meaning none.
 */
#include "app/interrupt.h"

#include <csignal>
#include <initializer_list>

namespace app {

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnSignal(int signal) { g_signal = signal; }
}  // namespace

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

bool Interrupted() { return g_signal != 0; }

void ReraiseInterrupt() {
  const int signal = g_signal;
  if (signal == 0) return;
  // The default action must be back first, or the raise would only run OnSignal again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace app
