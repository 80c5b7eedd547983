#pragma once
// SIGINT and SIGTERM as a request to stop: the frame loops look at Interrupted() and wind down, so
// destructors run (the autoplay's scratch folder goes); then the signal is raised again with its
// default action, so the exit status still tells it was one.
namespace app {

void CatchInterrupts();
bool Interrupted();
// Ends the process with the caught signal's default action; does nothing when none was caught.
void ReraiseInterrupt();

}  // namespace app
