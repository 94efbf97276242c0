// How the program ends when it is told to by a signal (SIGTERM, SIGINT, SIGHUP).
#pragma once

namespace sparvik {

// From here on these signals end the program between two events, by the same signal, never in
// the middle of an event handler: a report half written to its file, or a settings file half
// saved, is finished first. A second signal of the kind ends the program at once, should the
// event loop be stuck, and removes the report file being written (UnfinishedFile.h). A signal
// the program was started to ignore (nohup) stays ignored. Needs the application object.
void endBySignalsBetweenEvents();

}  // namespace sparvik
