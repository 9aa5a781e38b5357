// par-report: pay analysis of the game's rule code.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "par_report.h"

namespace {

// hardware_concurrency may return 0 when the count is unknown, so at least one thread is used.
unsigned defaultThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// The spin count, seed and thread count are filled in from the program's own values; the other
// defaults are written out in the text and must be changed by hand when they change.
void usage() {
  std::fprintf(stderr,
               "usage: par-report [--spins N] [--seed S] [--out DIR] [--delays LIST] [--commit ID] [--no-run-time]\n"
               "                  [--threads N] [--engine fast|reference]\n"
               "  --spins N      spins per bet and per press delay (default %lld)\n"
               "  --seed S       seed of the simulated clock and the player (default %llu)\n"
               "  --out DIR      where par-report.md, rtp.svg and stops.svg go (default docs/par)\n"
               "  --delays LIST  fixed SPIN press delays in seconds compared at bet 3 (default 0,0.5,2)\n"
               "  --commit ID    commit the figures come from (default: asked of git)\n"
               "  --no-run-time  leave the run time out, so identical runs give identical files\n"
               "  --threads N    threads to play on (default: one per core, here %u)\n"
               "  --engine E     fast (closed form, default) or reference (the game's routines tick by tick);\n"
               "                 both give the same files\n",
               static_cast<long long>(kDefaultSpinsPerBet), static_cast<unsigned long long>(kDefaultSeed),
               defaultThreads());
}

// Accepts a decimal number with nothing after it: 12 passes, 12x does not. A null text, from an
// option with no value, fails too. A leading minus is refused because strtoull would wrap it to a
// huge number. The value may be overwritten even when the result is false.
bool parseCount(const char* text, unsigned long long& value) {
  if (!text || !*text || *text == '-') return false;
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return *end == '\0';
}

// Runs the command through the shell and collects its standard output without the line ends at its
// close. A non-zero exit status discards what was read, so an empty result can mean failure as
// well as no output.
std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pclose(pipe) != 0) return "";
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The sources the figures depend on: rules, generator and clock, this tool.
const std::string kFigureSources = "src/game src/platform/runtime.cpp tools/par-report";

// The checkout's commit, marked when the rule or tool sources differ from it.
std::string gitCommit() {
  const std::string dir = TORVEL_SOURCE_DIR;
  const std::string head = commandOutput("git -C '" + dir + "' rev-parse HEAD 2>/dev/null");
  if (head.empty()) return "unknown";
  // Porcelain status prints a line per changed or untracked path, limited here to the listed
  // sources, so edits elsewhere leave the commit unmarked.
  const std::string changed =
      commandOutput("git -C '" + dir + "' status --porcelain -- " + kFigureSources + " 2>/dev/null");
  return changed.empty() ? head : head + " (with uncommitted changes to the rule, runtime or tool sources)";
}

}  // namespace

int main(int argc, char** argv) {
  ParConfig config;
  config.threads = static_cast<int32_t>(defaultThreads());
  std::string outDir = "docs/par";
  bool commitGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Null when the option is the last argument; the branches that need a value test for that, and
    // step past it once it is accepted.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long number = 0;
    // A refused value makes the whole condition false, so --spins 0 falls through the chain to the
    // bad argument message and exit code 2.
    if (arg == "--spins" && parseCount(value, number) && number > 0) {
      config.spinsPerBet = static_cast<int64_t>(number);
      ++i;
    } else if (arg == "--seed" && parseCount(value, number)) {
      config.seed = number;
      ++i;
    } else if (arg == "--out" && value) {
      outDir = value;
      ++i;
    } else if (arg == "--delays" && value && parseDelayList(value, config.pressDelays)) {
      ++i;
    } else if (arg == "--commit" && value) {
      config.commit = value;
      commitGiven = true;
      ++i;
    } else if (arg == "--threads" && parseCount(value, number) && number > 0 && number <= 1024) {
      config.threads = static_cast<int32_t>(number);
      ++i;
    } else if (arg == "--engine" && value && (std::strcmp(value, "fast") == 0 || std::strcmp(value, "reference") == 0)) {
      config.engine = std::strcmp(value, "fast") == 0 ? ParEngine::Fast : ParEngine::Reference;
      ++i;
    } else if (arg == "--no-run-time") {
      config.includeRunTime = false;
    } else if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "par-report: bad argument '%s'\n", arg.c_str());
      usage();
      return 2;
    }
  }
  // Asked after the loop, so --help and bad arguments end without running git, and --commit
  // replaces the lookup.
  if (!commitGiven) config.commit = gitCommit();

  // Progress lines go to standard error as the analysis runs.
  const ParResults results =
      runParAnalysis(config, [](const std::string& line) { std::fprintf(stderr, "par-report: %s\n", line.c_str()); });
  std::string error;
  // A report that cannot be written exits with 1, distinct from the 2 for bad arguments.
  if (!writeParReport(results, outDir, error)) {
    std::fprintf(stderr, "par-report: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "par-report: wrote %s/par-report.md in %.1f s on %d thread%s\n", outDir.c_str(),
               results.runSeconds, config.threads, config.threads == 1 ? "" : "s");
  return 0;
}
