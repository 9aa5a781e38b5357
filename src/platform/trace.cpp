#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/gfx.h"
#include "platform/sources.h"
#include "platform/trace_writer.h"

struct TraceWriter {
  int fd = -1;
  int reportFd = -1;
  size_t capacity = 0;
  std::mutex mutex;
  std::condition_variable wake;     // the thread: lines queued, or stop
  std::condition_variable written;  // flushers: the queue has drained
  std::deque<std::string> lines;
  bool busy = false;  // the thread holds a line (or the drop report) it is writing
  bool stop = false;
  bool finished = false;  // the loss was reported: nothing more is taken
  uint64_t dropped = 0;
  std::thread thread;
};

namespace {

// All of it, or as much as the descriptor takes before it fails.
void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t wrote = ::write(fd, data, size);
    if (wrote > 0) {
      data += wrote;
      size -= static_cast<size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor from the parent: wait until it takes more.
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return;
    } else {
      return;  // gone or broken: the rest of this line is dropped
    }
  }
}

void writerLoop(TraceWriter& writer) {
  std::unique_lock<std::mutex> hold(writer.mutex);
  for (;;) {
    writer.wake.wait(hold, [&] { return writer.stop || !writer.lines.empty(); });
    if (writer.lines.empty()) return;  // stop, and nothing left
    std::string line = std::move(writer.lines.front());
    writer.lines.pop_front();
    writer.busy = true;
    hold.unlock();
    writeAll(writer.fd, line.data(), line.size());
    hold.lock();
    writer.busy = false;
    if (writer.lines.empty() && writer.dropped > 0) {
      const std::string report =
          "torvel-slots: " + std::to_string(writer.dropped) + " trace lines dropped: standard output was too slow\n";
      writer.dropped = 0;
      writer.busy = true;  // a flush waits for the report too
      hold.unlock();
      writeAll(writer.reportFd, report.data(), report.size());
      hold.lock();
      writer.busy = false;
    }
    if (writer.lines.empty() && !writer.busy) writer.written.notify_all();
  }
}

}  // namespace

TraceWriter* traceWriterStart(int fd, int reportFd, size_t capacity) {
  auto* writer = new (std::nothrow) TraceWriter;
  if (!writer) return nullptr;
  writer->fd = fd;
  writer->reportFd = reportFd;
  writer->capacity = capacity;
  try {
    writer->thread = std::thread(writerLoop, std::ref(*writer));
  } catch (...) {
    delete writer;
    return nullptr;
  }
  return writer;
}

bool traceWriterPush(TraceWriter& writer, const std::string& line) {
  std::lock_guard<std::mutex> hold(writer.mutex);
  if (writer.finished) return false;
  if (writer.lines.size() >= writer.capacity) {
    ++writer.dropped;
    return false;
  }
  try {
    writer.lines.push_back(line + '\n');
  } catch (...) {
    ++writer.dropped;
    return false;
  }
  writer.wake.notify_one();
  return true;
}

bool traceWriterFlush(TraceWriter& writer, int32_t waitMs) {
  std::unique_lock<std::mutex> hold(writer.mutex);
  return writer.written.wait_for(hold, std::chrono::milliseconds(waitMs),
                                 [&] { return writer.lines.empty() && !writer.busy; });
}

namespace {

// Only as much as the descriptor takes without waiting more than waitMs: the
// report descriptor may be as blocked as the trace's own.
void writeUnlessBlocked(int fd, const std::string& text, int32_t waitMs) {
  pollfd ready{fd, POLLOUT, 0};
  // Room in a pipe means at least 4096 bytes, more than the report needs.
  if (poll(&ready, 1, waitMs) <= 0 || !(ready.revents & POLLOUT)) return;
  const ssize_t wrote = ::write(fd, text.data(), text.size());
  (void)wrote;  // nowhere left to tell a failure
}

}  // namespace

bool traceWriterFinish(TraceWriter& writer, int32_t waitMs) {
  const bool written = traceWriterFlush(writer, waitMs);
  uint64_t dropped = 0;
  uint64_t unwritten = 0;
  {
    std::lock_guard<std::mutex> hold(writer.mutex);
    if (writer.finished) return written;
    writer.finished = true;
    dropped = writer.dropped;
    unwritten = writer.lines.size() + (writer.busy ? 1 : 0);
    writer.dropped = 0;
    writer.lines.clear();
  }
  if (dropped == 0 && unwritten == 0) return written;
  const std::string report = "torvel-slots: " + std::to_string(dropped) + " trace lines dropped and " +
                             std::to_string(unwritten) + " never written: standard output was blocked to the end\n";
  writeUnlessBlocked(writer.reportFd, report, kTraceReportWaitMs);
  return written;
}

void traceWriterStop(TraceWriter* writer, int32_t waitMs) {
  if (!writer) return;
  traceWriterFinish(*writer, waitMs);
  {
    std::lock_guard<std::mutex> hold(writer->mutex);
    writer->stop = true;
  }
  writer->wake.notify_one();
  writer->thread.join();
  delete writer;
}

// ---- The game's trace -------------------------------------------------------------

namespace {

struct TraceState {
  std::mutex mutex;
  TraceWriter* writer = nullptr;  // standard output's, started by the first line
  bool started = false;
  bool terminal = false;  // standard output was a terminal at the first line
};

TraceState& traceState() {
  static TraceState state;
  return state;
}

// The end of the process gives queued lines a bounded time to reach a slow
// reader, then says what never reached it. The writer itself is never freed:
// its thread may be stuck on a write that never returns, and it must outlive
// every static destructor.
void finishAtExit() {
  TraceWriter* writer = nullptr;
  {
    std::lock_guard<std::mutex> hold(traceState().mutex);
    writer = traceState().writer;
  }
  if (writer) traceWriterFinish(*writer, kTraceExitWaitMs);
}

}  // namespace

bool traceFlush(int32_t waitMs) {
  TraceWriter* writer = nullptr;
  {
    std::lock_guard<std::mutex> hold(traceState().mutex);
    writer = traceState().writer;
  }
  return writer ? traceWriterFlush(*writer, waitMs) : true;
}

namespace {

std::atomic<TraceSink> traceSink{nullptr};

}  // namespace

void setTraceSink(TraceSink sink) { traceSink.store(sink); }

void debugTrace(const std::string& line) {
  if (TraceSink sink = traceSink.load(std::memory_order_relaxed); sink && sink(line)) return;
  TraceState& state = traceState();
  std::unique_lock<std::mutex> hold(state.mutex);
  if (!state.started) {
    state.started = true;
    // Diagnostics for a file or a pipe; a player's terminal stays quiet.
#ifdef __EMSCRIPTEN__
    // A page's standard output is the browser's console, the trace's place.
    state.terminal = false;
#else
    state.terminal = isatty(STDOUT_FILENO) != 0;
#endif
    if (!state.terminal) state.writer = traceWriterStart(STDOUT_FILENO, STDERR_FILENO, kTraceQueueLines);
    if (state.writer) std::atexit(finishAtExit);
  }
  if (state.terminal) return;
  if (state.writer) {
    traceWriterPush(*state.writer, line);
    return;
  }
  const std::string text = line + '\n';
  writeAll(STDOUT_FILENO, text.data(), text.size());  // no thread: write in place
}
