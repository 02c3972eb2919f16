// What the heaviest things cost. A frame interval is 16.7 ms.
#include <benchmark/benchmark.h>

#include "boards/hard/hard.h"
#include "platform/paint/shipped_files.h"
#include "tests/game_driver.h"

namespace wordsearch {
namespace {

void repeat(benchmark::State& state, const auto& step) {
    step();  // Loads the pictures.
    while (state.KeepRunning()) step();
}

void paintBackgroundAlone(benchmark::State& state) {
    GameDriver game;
    auto scene = std::make_unique<Scene>();
    scene->addChild(std::make_unique<Picture>("test.png")).setPosition(screenCentre);
    game.open(std::move(scene));
    repeat(state, [&] { game.paint(); });
}

void paintStruckBoard(benchmark::State& state, Size frame) {
    GameDriver game;
    game.open(hard1::scene());
    // The last word's finger stays down, which keeps the finish panel away.
    for (const std::string& word : game.wordList()) {
        game.lift({});
        game.trace(game.pathOf(word));
    }
    game.controller().resize(frame);
    // Left alone, the board paints once a second, when its clock moves on.
    repeat(state, [&] {
        game.advance(1s);
        game.paint();
    });
}

void openHardBoard(benchmark::State& state) {
    GameDriver game;
    // Two boards in turn, so that each frame follows one of another board.
    bool second = false;
    repeat(state, [&] {
        game.open((second = !second) ? hard2::scene() : hard1::scene());
        game.paint();
    });
}

void moveOnHardBoard(benchmark::State& state) {
    GameDriver game;
    game.open(hard1::scene());
    game.press(screenCentre);
    int x = 0;
    repeat(state, [&] { game.controller().touchMoved(0, {static_cast<float>(++x % 768), 450}); });
}

// Every shipped file read whole, as at start, on the picture workers.
void checkEveryShippedFile(benchmark::State& state) {
    GameDriver game;
    repeat(state, [&] { checkShippedFiles(WORDSEARCH_ASSETS, game.pictureWorkers()); });
}

BENCHMARK(paintBackgroundAlone);
BENCHMARK_CAPTURE(paintStruckBoard, 768x1024, Size{768, 1024});
BENCHMARK_CAPTURE(paintStruckBoard, 1536x2048, Size{1536, 2048});
BENCHMARK(openHardBoard);
BENCHMARK(moveOnHardBoard);
BENCHMARK(checkEveryShippedFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordsearch
