// Trace lines written by a thread of their own, so a slow, full or gone
// standard output never stalls the caller: lines wait in a bounded queue, in
// order; when it is full a new line is dropped and counted, and the count is
// reported on the report descriptor once the queue has drained. At the end
// what never drained is reported there too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TraceWriter;

// Lines the game's writer keeps waiting before it drops new ones.
constexpr size_t kTraceQueueLines = 4096;
// How long the end of the process waits for queued lines to be written.
constexpr int32_t kTraceExitWaitMs = 1000;
// How long the end-of-run report waits for room on its own descriptor.
constexpr int32_t kTraceReportWaitMs = 100;

// Starts a writer thread for descriptor fd; nullptr when no thread starts.
TraceWriter* traceWriterStart(int fd, int reportFd, size_t capacity);
// Queues line (a line end is added); false when it was dropped.
bool traceWriterPush(TraceWriter& writer, const std::string& line);
// Waits up to waitMs for every queued line to be written; true when done.
bool traceWriterFlush(TraceWriter& writer, int32_t waitMs);
// Waits up to waitMs for the game's own trace (standard output) to be written.
bool traceFlush(int32_t waitMs);
// Waits as traceWriterFlush does, then stops taking lines and, when any were
// dropped or are still unwritten (queued, or one cut short), says how many on
// the report descriptor, one line, if it takes one within
// kTraceReportWaitMs. The thread may stay stuck on its write. True when every
// line was written.
bool traceWriterFinish(TraceWriter& writer, int32_t waitMs);
// Finishes as above, then ends the thread and frees the writer. The thread
// must not be stuck on a write that never returns.
void traceWriterStop(TraceWriter* writer, int32_t waitMs);
