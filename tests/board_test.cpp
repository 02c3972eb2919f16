// Play on single boards. Easy level 1, where most of it happens:
//     C A T E T
//     S W A Y N
//     U K S E A
//     N M A T P
//     M U D O T
#include "boards/easy/easy.h"
#include "boards/hard/hard.h"
#include "engine/application.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// Only the stroke of the drag in progress has this colour. A struck word has another, as the test
// with ANT shows.
constexpr Colour magenta{1, 0, 1, 0.5F};

// A Cell is {row, column}, counted from 1: {1, 3} is the T of CAT and {2, 2} the W below its A.
// GoogleTest builds a new Play for each test, so no found word or half-done drag carries over.
struct Play : GameTest {
    Play() { game.open(HelloWorld::scene()); }

    void expectDragStroke(Cell from, Cell to) {
        const auto strokes = game.frame().strokes;
        // Struck words keep their strokes, so a count of one holds only while no word has been
        // found. The size is asserted before strokes[0] is read, and a failure returns from this
        // helper alone, not from the test.
        ASSERT_THAT(strokes, SizeIs(1));
        EXPECT_EQ(strokes[0].colour, magenta);
        const auto [start, end] = strokes[0].segment;
        EXPECT_THAT(start - game.centreOf(from), IsAt(0, 0));
        EXPECT_THAT(end - game.centreOf(to), IsAt(0, 0));
    }
};

// A word's own letters may repeat or come early, but a foreign one spoils it for the rest of the
// drag: after C, A, W, even a full C, A, T finds nothing. The two cases with DOT differ only in
// the M and U touched first, which cost the word.
TEST_F(Play, AWordIsFoundByItsLettersInOrderWithNoOtherBetween) {
    const struct {
        const char* what;
        std::vector<Cell> cells;
        std::vector<std::string> found;
    } cases[] = {
        {"own letters again", {{1, 1}, {1, 2}, {1, 1}, {1, 2}, {1, 3}}, {"CAT"}},
        {"there and back", {{1, 3}, {1, 2}, {1, 1}, {1, 2}, {1, 3}}, {"CAT"}},
        {"a skipped letter stalls", {{1, 1}, {1, 3}}, {}},
        {"a skipped letter made good", {{1, 1}, {1, 3}, {1, 2}, {1, 3}}, {"CAT"}},
        {"a stray letter", {{1, 1}, {1, 2}, {2, 2}, {1, 1}, {1, 2}, {1, 3}}, {}},
        {"the right letters elsewhere", {{1, 1}, {1, 2}, {1, 5}}, {}},
        {"overshooting", {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, {"CAT"}},
        {"on through a shared letter", {{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}, {"MUD"}},
        {"from a shared letter", {{5, 3}, {5, 4}, {5, 5}}, {"DOT"}},
    };
    for (const auto& [what, cells, found] : cases) {
        game.open(HelloWorld::scene());
        auto gone = game.wordList();
        game.drag(cells);
        // What is left in gone are the words that the drag took off the list. Comparing the whole
        // vector also catches a word found that should not have been.
        std::erase_if(gone, [&](const std::string& word) { return game.lists(word); });
        EXPECT_EQ(gone, found) << what;
    }
}

TEST_F(Play, LiftingForgetsBothProgressAndBreaks) {
    game.drag({{1, 1}, {1, 2}});
    // The T would complete CAT if C and A were remembered, and the K at {3, 2} is foreign to it.
    // The third drag then succeeds, so that break is forgotten too.
    game.drag({{1, 3}, {3, 2}});
    EXPECT_TRUE(game.lists("CAT"));
    game.drag({{1, 1}, {1, 2}, {1, 3}});
    EXPECT_FALSE(game.lists("CAT"));
}

TEST_F(Play, TheLetterUnderTheTouchDownDoesNotCount) {
    game.press(game.centreOf({1, 1}));
    game.move(game.centreOf({1, 2}));
    game.move(game.centreOf({1, 3}));
    game.lift({});
    EXPECT_TRUE(game.lists("CAT"));
}

TEST_F(Play, AWordIsStruckAtOnceAndOnlyOnceButLeavesTheListAtTheLift) {
    game.trace(game.pathOf("ANT"));
    // One stroke is the word's and the other the drag's, which lasts until the lift.
    EXPECT_THAT(game.frame().strokes, SizeIs(2));
    EXPECT_TRUE(game.lists("ANT"));
    game.lift({});
    EXPECT_FALSE(game.lists("ANT"));

    game.drag(game.pathOf("ANT"));
    const auto strokes = game.frame().strokes;
    // A second pass over the same letters adds no stroke. The one left runs up column 5, from the
    // A in row 3 to the T in row 1, as y grows upwards.
    ASSERT_THAT(strokes, SizeIs(1));
    EXPECT_EQ(strokes[0].colour, (Colour{0.6F, 0.1F, 0.3F, 0.6F}));
    EXPECT_THAT(strokes[0].segment.from, IsAt(640, 602.4));
    EXPECT_THAT(strokes[0].segment.to, IsAt(640, 812.7));
}

TEST_F(Play, AllFingersShareOneDrag) {
    game.trace({{1, 1}, {1, 2}});
    game.press({10, 10}, 1);
    game.move(game.centreOf({1, 3}), 1);
    game.lift({10, 10}, 1);
    // Finger 0 brought C and A, finger 1 the T, and the lift of finger 1 ends the drag although
    // finger 0 is still down.
    EXPECT_FALSE(game.lists("CAT"));
    EXPECT_THAT(game.frame().strokes, SizeIs(1)) << "the drag stroke goes with the first lift";
}

TEST_F(Play, TheStrokeRunsFromTheAnchorToTheLatestNewCell) {
    game.trace({{3, 2}});
    EXPECT_THAT(game.frame().strokes, IsEmpty());
    game.move(game.centreOf({3, 3}));
    expectDragStroke({3, 2}, {3, 3});
    game.move(game.centreOf({1, 4}));
    // Going back to a cell already met does not pull the end back, so the stroke still ends at {1,
    // 4}.
    game.move(game.centreOf({3, 3}));
    expectDragStroke({3, 2}, {1, 4});
    game.lift({});
    EXPECT_THAT(game.frame().strokes, IsEmpty());
}

// The drag anchors on the top left letter and then enters the middle one, (dx, dy) from where the
// finger went down. The stroke's start shows how the direction was classed.
TEST_F(Play, TheDirectionSquaresTheStrokeUpToItsVeryBorders) {
    // The start keeps the anchor's column and takes the middle's row when level, the reverse when
    // plumb, and stays on the anchor when straight. With none, no stroke is drawn at all.
    const std::optional<Cell> level = Cell{3, 1};
    const std::optional<Cell> plumb = Cell{1, 3};
    const std::optional<Cell> straight = Cell{1, 1};
    const std::optional<Cell> none;
    // The values lie on and just past the borders at 30. The table is not symmetric, so every sign
    // needs its own entry: at dy = 31, dx = -30 gives a diagonal but dx = 30 gives nothing.
    const std::array offsets{-31.F, -30.F, 0.F, 30.F, 31.F};
    const std::optional<Cell> starts[5][5] = {
        {straight, none, plumb, none, straight},      // dy = -31
        {straight, none, none, none, straight},       // dy = -30
        {level, none, none, none, level},             // dy = 0
        {none, none, none, none, straight},           // dy = 30
        {straight, straight, plumb, none, straight},  // dy = 31
    };
    const Point middle{384, 602};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << "dx " << offsets[x] << ", dy " << offsets[y]);
            // Subtracting the offset makes the way from the press to the middle exactly (dx, dy):
            // for dx = 31, dy = 0 the finger goes down at (353, 602).
            game.press(middle - Point{offsets[x], offsets[y]});
            game.move(game.centreOf({1, 1}));
            game.move(middle);
            if (const auto start = starts[y][x]) {
                expectDragStroke(*start, {3, 3});
            } else {
                EXPECT_THAT(game.frame().strokes, IsEmpty());
            }
            game.lift({});
        }
    }
}

TEST_F(Play, ACellMetNearTheStartWaitsAndThenJoinsInGridOrder) {
    game.press(game.centreOf({3, 4}));
    game.move(game.centreOf({3, 1}));
    game.move(game.centreOf({3, 4}));
    // Back where it went down, the finger has travelled (0, 0), which has no direction, so {3, 4}
    // has to wait.
    EXPECT_THAT(game.frame().strokes, IsEmpty());
    game.move(game.centreOf({3, 2}));
    // At {3, 2} the direction is clear and both cells join. In grid order {3, 4} comes last and
    // ends the stroke, though {3, 2} was met later.
    expectDragStroke({3, 1}, {3, 4});
}

TEST_F(Play, NearTheLeftEdgeTheDeadZoneIsMirrored) {
    game.open(hard1::scene());
    game.press({10, 504});
    game.move(game.centreOf({1, 2}));
    // The finger is only 5 to the right of where it went down, a distance that draws nothing in
    // mid-board on the easy level. Here it counts as level: the start takes row 7 from the new
    // cell and column 2 from the anchor.
    game.move({15, 504});
    expectDragStroke({7, 2}, {7, 1});
}

TEST_F(Play, TheClockShowsTheTimePlayed) {
    const std::pair<Duration, const char*> readings[] = {{999ms, "00:00"}, {1s, "00:01"},
                                                         {59s, "00:59"},   {60s, " 01:00"},
                                                         {61s, " 01:01"},  {6000s, " 100:00"}};
    Duration played{};
    for (const auto& [time, reading] : readings) {
        // The readings are total times, while advance takes a step, so each turn passes the
        // difference: 999 ms, then 1 ms, then 58 s. The times must therefore ascend.
        game.advance(time - std::exchange(played, time));
        EXPECT_EQ(game.clock(), reading);
    }
}

TEST(Clock, CountsItsFirstSecondFromTheBoardsFirstFrame) {
    GameDriver game;
    game.controller().replaceScene(HelloWorld::scene());
    game.controller().advance(0s);
    game.controller().advance(300ms);  // While its first frame is made.
    game.advance(999ms);
    // Had the 300 ms counted, the clock would stand at 1299 ms and show 00:01.
    EXPECT_EQ(game.clock(), "00:00");
    game.advance(1ms);
    EXPECT_EQ(game.clock(), "00:01");
}

TEST_F(Play, TimeInTheBackgroundDoesNotCount) {
    game.advance(1500ms);
    Application::instance().enterBackground();
    game.advance(1h);
    EXPECT_FALSE(game.controller().needsPaint());
    Application::instance().enterForeground();
    game.advance(500ms);
    // The 1.5 s before and 0.5 s after make exactly 2 s, so the half second begun before the break
    // is kept. With the hour counted it would read 60:02.
    EXPECT_EQ(game.clock(), "00:02");
}

TEST_F(Play, TheLastLiftFreezesTheBoard) {
    for (const char* word : {"CAT", "WAY", "SEA", "MAT", "MUD", "ANT", "SUN"}) {
        game.drag(game.pathOf(word));
    }
    // This second finger stays down past the end of the game, so that its later moves can try to
    // start a drag on the finished board.
    game.press({10, 10}, 1);
    game.trace(game.pathOf("DOT"));
    game.advance(75s);
    EXPECT_FALSE(game.shows("levelfnished.png"));
    game.lift({});
    const std::size_t itemsShown = game.frame().items.size();

    game.move(game.centreOf({1, 1}), 1);
    game.move(game.centreOf({1, 2}), 1);
    // Eight words, eight strokes: the moves of the finger still down add none.
    EXPECT_THAT(game.frame().strokes, SizeIs(8));
    game.lift({}, 1);
    game.tap("menutop.png");
    game.releaseKey();
    game.advance(10s);
    EXPECT_THAT(game.frame().items, SizeIs(itemsShown));
    // The 75 s passed after DOT was traced but before the lift, so the clock runs until the lift.
    // The 10 s after it are not added.
    EXPECT_EQ(game.clock(), " 01:15");
    EXPECT_THAT(game.frame()[":"].centre, IsAt(495.5, 640));
}

TEST_F(Play, ThePanelsButtonsSlideIntoAColumn) {
    game.solve();
    EXPECT_THAT(game.frame()["nextlevel.png"].centre, IsAt(384, 20.5));
    EXPECT_THAT(game.frame()["replay.png"].centre, IsAt(768, 532.5));
    EXPECT_THAT(game.frame()["menu.png"].centre, IsAt(384, 20.5));
    game.advance(500ms);
    // This is halfway between start and end: (768 + 387.2) / 2 = 577.6 and (532.5 + 414.3) / 2 =
    // 473.4. The slide is thus even and takes one second, and the 2 s that follow check that the
    // buttons stop.
    EXPECT_THAT(game.frame()["replay.png"].centre, IsAt(577.6, 473.4));
    game.advance(2s);
    EXPECT_THAT(game.frame()["nextlevel.png"].centre, IsAt(387.2, 532.5));
    EXPECT_THAT(game.frame()["replay.png"].centre, IsAt(387.2, 414.3));
    EXPECT_THAT(game.frame()["menu.png"].centre, IsAt(387.2, 290));
}

TEST_F(Play, ThePanelsButtonsWorkWhileTheySlide) {
    // Each arrival is something that the solved board does not show. CAT stands for the replay
    // because solving took it off the list.
    const std::pair<const char*, const char*> exits[] = {
        {"nextlevel.png", "LUX"}, {"replay.png", "CAT"}, {"menu.png", "menubg.png"}};
    for (const auto& [button, arrival] : exits) {
        game.open(HelloWorld::scene());
        game.solve();
        game.advance(600ms);
        game.tap(button);
        EXPECT_TRUE(game.shows(arrival)) << button;
    }
}

}  // namespace
}  // namespace wordsearch
