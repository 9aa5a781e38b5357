// Spins per second on one core of each pay-report engine: the game's own
// routines tick by tick, and the closed form checked against them.
#include <benchmark/benchmark.h>

#include "par_sim.h"

namespace {

// One session of chained bet-3 spins with the report's default player.
void BM_ParSession(benchmark::State& bench, ParEngine engine, int64_t spins) {
  SessionConfig config;
  config.bet = 3;
  config.spins = spins;
  config.engine = engine;
  uint64_t seed = 1;
  for (auto _ : bench) {
    config.playerSeed = seed;
    config.clockStart = 3600.0 + static_cast<double>(seed++);
    benchmark::DoNotOptimize(playSession(config).tally.returnedActual);
  }
  bench.SetItemsProcessed(bench.iterations() * spins);
  bench.SetLabel("items = spins");
}

BENCHMARK_CAPTURE(BM_ParSession, reference, ParEngine::Reference, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParSession, fast, ParEngine::Fast, 20000)->Unit(benchmark::kMillisecond);

}  // namespace
