// A program of ours started before its machine is ready. The launcher knows
// which program it will most likely run long before it has powered the
// machine on and found the program's file; starting it at once lets the
// program's own start-up (exec and the C library's set-up, most of a
// millisecond) go on meanwhile. The process waits, before it does anything,
// for the go-ahead that brings its working folder and environment; until
// then it can be let go, and it ends without a trace.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "pcside/dos/spawn.h"

namespace pcside::dos {

// Starts the binary of ours `program` with `arguments` (the program first);
// false when it cannot be started. Any process started ahead before is let go.
bool startAhead(const std::string& program, const std::vector<std::string>& arguments);

// The process started ahead when it is the one `request` asks for: it gets
// the request's folder and environment and goes on, and its pid is returned.
// Otherwise (another program, other arguments, handles to pass) it is let go
// and 0 is returned, as it is when it cannot be handed the go-ahead. While
// it is still starting, a small current DOS directory is read into the
// machine first, where its first look there finds it.
pid_t takeStartedAhead(const SpawnRequest& request);

// Tells a process started ahead the host folder of the current DOS
// directory, where its first look most likely goes: while it waits for the
// go-ahead, it reads the names there and the stored attributes of the
// entries.
void sendLookAhead();

// Lets a process started ahead go, if there is one, and waits for its end.
void dropStartedAhead();

// In the started program, before anything else: when it was started ahead,
// waits for the go-ahead and takes on its folder and environment; ends the
// process quietly when it is let go instead. Does nothing otherwise.
// whileWaiting runs first when the go-ahead has not come yet.
void awaitGoAhead(const char* programName, void (*whileWaiting)());

}  // namespace pcside::dos
