// A random player does anything a person could, and more. SOAK_SEED and SOAK_EVENTS choose the run.
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "boards/board.h"
#include "engine/application.h"
#include "shell/menuscene.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

// Plays random input into the game and checks what it shows, then watches the heap over two
// thousand scene changes. Touches, resizes, keys and lapses of time go through event(), which
// replaces frame_ and checks it; the next action looks at that frame first. A failed check only
// leaves event(), so the test's loop watches for failure itself. A variable that is set but holds
// no number makes std::stol throw.
long fromEnvironment(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value ? std::stol(value) : otherwise;
}

class RandomPlayer {
public:
    explicit RandomPlayer(long seed) : random_(seed) {}

    void act() {
        // Ending the program is the one thing that would end the run as well.
        const bool mayPressAKey = !frame_.items.empty() && frame_.items[0].name != "menubg.png";
        // In thousandths: 0 to 349 drags, 350 to 399 taps, and so on. Where no key may be pressed,
        // a roll of 750 to 754 falls through to the resize.
        const int roll = below(1000);
        if (roll < 350) {
            dragAWord();
        } else if (roll < 400) {
            tapAPicture();
        } else if (roll < 750) {
            strayTouch();
        } else if (roll < 755 && mayPressAKey) {
            event([&] { game_.releaseKey(); });
        } else if (roll < 775) {
            event([&] { game_.controller().resize({anySide(), anySide()}); });
        } else if (roll < 800) {
            setBackground(below(5) == 0);
        } else if (roll == 800) {
            game_.paint();
        } else {
            const std::array<Duration, 6> frameTimes{0s, 1ns, 16ms, 60ms, 400ms, 10min};
            event([&] { game_.advance(pick(frameTimes)); });
        }
    }

    long events = 0;
    int finishes = 0;

private:
    // The limit must not be zero, as it divides.
    int below(std::size_t limit) { return static_cast<int>(random_() % limit); }
    template <class Choices>
    typename Choices::value_type pick(const Choices& choices) {
        return choices[below(choices.size())];
    }
    // One side in three is 1 or 2, the others 1 to 1200.
    float anySide() { return static_cast<float>(1 + below(below(3) == 0 ? 2 : 1200)); }

    Point anywhere() {
        const Point inside{static_cast<float>(below(768)), static_cast<float>(below(1024))};
        // One point in ten lies a million times as far from the centre, well off the screen.
        return below(10) == 0 ? (inside - screenCentre) * 1e6F : inside;
    }

    void dragAWord() {
        if (frame_.tiles.empty()) return;
        const auto words = game_.wordList();
        if (words.empty()) return;
        std::vector<Point> points;
        for (const Cell cell : game_.pathOf(pick(words))) points.push_back(game_.centreOf(cell));
        // One drag in eight visits the word's cells out of order.
        if (below(8) == 0) std::ranges::shuffle(points, random_);

        event([&] { game_.press(points.front()); });
        for (const Point point : points) {
            if (below(30) == 0) strayTouch();
            event([&] { game_.move(point); });
        }
        event([&] { game_.lift(points.back()); });
    }

    void tapAPicture() {
        auto pictures = frame_.items;
        std::erase_if(pictures, [](const Frame::Item& item) { return item.fontSize > 0; });
        const Point point = pick(pictures).centre;
        event([&] { game_.press(point); });
        event([&] { game_.lift(point); });
    }

    void strayTouch() {
        // The phases come in no order, so a lift may have no press before it.
        const auto phase =
            pick(std::array{&GameDriver::press, &GameDriver::move, &GameDriver::lift});
        const Point point = anywhere();
        event([&] { (game_.*phase)(point, below(3)); });
    }

    void setBackground(bool away) {
        Application& application = Application::instance();
        // Set before the event, whose own check reads it.
        inBackground_ = away;
        event([&] { away ? application.enterBackground() : application.enterForeground(); });
    }

    void event(const auto& happen) {
        happen();
        game_.advance(0s);
        game_.takeLog();
        ++events;
        frame_ = game_.frame();

        const auto panels =
            std::ranges::count(frame_.items, "levelfnished.png", &Frame::Item::name);
        ASSERT_LE(panels, 1);
        // Counts a panel once, as it appears: from 0 to 1 adds one, from 1 to 1 nothing.
        finishes += panels > std::exchange(panels_, panels);

        // In the background a change of scene waits, so the frame may not be the running board's.
        const Node* screen = game_.controller().runningScene().children().front().get();
        const auto* board = dynamic_cast<const Board*>(screen);
        if (!board || frame_.tiles.empty() || inBackground_) return;
        const auto isFound = [](const Frame::Stroke& it) {
            return it.colour != Colour{1, 0, 1, 0.5F};
        };
        ASSERT_EQ(std::ranges::count_if(frame_.strokes, isFound), board->wordsFound());
    }

    std::mt19937 random_;
    GameDriver game_;
    // Declared after game_, since members are initialized in that order.
    Frame frame_ = game_.frame();
    long panels_ = 0;
    bool inBackground_ = false;
};

TEST(Soak, TheGameSurvivesARandomPlayer) {
    const long seed = fromEnvironment("SOAK_SEED", 1);
    const long events = fromEnvironment("SOAK_EVENTS", 40'000);
    // Said first: a sanitizer ends the process without unwinding.
    std::cout << "SOAK_SEED=" << seed << '\n' << std::flush;

    RandomPlayer player(seed);
    while (player.events < events && !HasFailure()) player.act();
    std::cout << player.events << " events, " << player.finishes << " finish panels\n";
    // A run too short to finish a board fails here too.
    EXPECT_GT(player.finishes, 0);
}

// The sanitizer has an allocator of its own, and looks for leaks itself.
#ifndef __SANITIZE_ADDRESS__
TEST(Soak, ScreenChangesAndResizesLeaveMemoryFlat) {
    GameDriver game;
    float width = 300;
    const auto heapAfterAThousandChanges = [&] {
        for (int change = 1; change <= 1000; ++change) {
            // Every fourth change opens the menu; the others need at least 15 boards.
            game.open(change % 4 == 0 ? menuscene::scene() : allBoards()[change % 15]());
            if (change % 10 != 0) continue;
            // The width grows on through both rounds, 301 to 400 and then 401 to 500, so the
            // second meets only new sizes.
            game.controller().resize({++width, 600});
            game.paint();
        }
        // Both measurements are taken at the same size, with the pictures waited for.
        game.controller().resize(designSize);
        game.paint();
        game.waitForPictures();
        const auto heap = mallinfo2();
        // Bytes in use in the arenas, and those of blocks mapped on their own.
        return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
    };
    // The first round loads what is loaded once, such as the font's outlines.
    const double megabytesBefore = heapAfterAThousandChanges();
    const double megabytesAfter = heapAfterAThousandChanges();
    std::cout << megabytesBefore << " MB before, " << megabytesAfter << " MB after\n";
    EXPECT_LT(megabytesAfter, megabytesBefore + 1);
}
#endif

}  // namespace
}  // namespace wordsearch
