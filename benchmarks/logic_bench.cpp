// Figures for the headless logic: one frame in the heaviest state, and an Area load.
// Each benchmark runs five repetitions and reports their median, minimum and maximum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "heavy_state.h"
#include "media/headless_media.h"
#include "game/game.h"

#ifndef BRAMBLEWARD_DATA_DIR
#define BRAMBLEWARD_DATA_DIR "data"
#endif

namespace {

constexpr int kFramesPerBatch = 100;

double smallest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
double largest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// One iteration is a batch of 100 frames from a freshly made heaviest state, fire held.
void BM_LogicFrameHeaviestState(benchmark::State& state) {
    auto media = std::make_unique<bw::Media>(BRAMBLEWARD_DATA_DIR);
    auto game = std::make_unique<bw::Game>();
    bw::startUp(*game, *media);
    game->areaNumber = 4;
    bw::runFrame(*game, *media, {}); // loads Area 4, which has pictures for six enemies
    bw::FrameInput input{};
    input.held.fire = true;
    int draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bw::bench::makeHeaviestState(*game);
        state.ResumeTiming();
        for (int i = 0; i < kFramesPerBatch; ++i) {
            media->clearFrameRecord();
            bw::runFrame(*game, *media, input);
        }
        benchmark::DoNotOptimize(game->score);
        draws = media->drawCount;
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerBatch);
    state.counters["draws_per_frame"] = draws; // checks the state really is the heaviest
}
BENCHMARK(BM_LogicFrameHeaviestState)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest);

// Areas 1 to 5 loaded in turn, as after a cleared Area; every picture size is already known.
void BM_AreaLoadHeadless(benchmark::State& state) {
    auto media = std::make_unique<bw::Media>(BRAMBLEWARD_DATA_DIR);
    auto game = std::make_unique<bw::Game>();
    bw::startUp(*game, *media);
    int area = 1;
    for (auto _ : state) {
        game->gameState = bw::AreaCleared;
        game->areaNumber = area - 1;
        media->clearFrameRecord();
        bw::runFrame(*game, *media, {});
        area = area % 5 + 1;
    }
}
BENCHMARK(BM_AreaLoadHeadless)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest);

} // namespace

BENCHMARK_MAIN();
