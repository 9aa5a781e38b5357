// What the process needs from its surroundings before anything else runs.
#pragma once

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed (so no
// later file, such as the display connection, takes their place) and ignores
// SIGPIPE (a trace write to a reader that has gone fails instead of killing).
void prepareProcess();
