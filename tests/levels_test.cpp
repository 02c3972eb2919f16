// What holds for each of the fifteen boards, and what sets them apart.
#include <algorithm>

#include "engine/host.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// Places in the level chain.
enum { Easy1, Easy2, Medium1 = 5, Medium2, Hard1 = 10, Hard2, Hard3 };

// Runs each test once for each place in the level chain, 0 to 14, on a newly made board. Calling
// the factory again, as some tests do, starts the same board over.
struct EveryBoard : GameTest, testing::WithParamInterface<int> {
    EveryBoard() { game.open(allBoards()[GetParam()]()); }

    // A straight drag beside the word's centre line. The first move comes as a real pointer's
    // does, just after the press; the rest come `stride` apart.
    void sweep(const std::string& word, bool backwards, float aside, float stride) {
        // The word needs two different end cells: the direction below divides by the distance
        // between them.
        const auto path = game.pathOf(word);
        Point from = game.centreOf(path.front());
        Point to = game.centreOf(path.back());
        if (backwards) std::swap(from, to);
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        const Point along = (to - from) * (1 / length);
        // The direction turned a quarter and scaled: along (1, 0) with `aside` 4, the drag is
        // moved by (0, 4). A backwards drag turns the other way, to the opposite side of the line,
        // which the tests cover by taking `aside` with both signs.
        const Point shift = Point{-along.y, along.x} * aside;

        game.press(from + shift);
        // Event 0 moves to the very point pressed. For a length of 100 and a stride of 24 the
        // moves fall at 0, 24, 48, 72 and 96; the move after the loop then reaches the end
        // exactly, whatever the stride.
        for (int event = 0; static_cast<float>(event) * stride < length; ++event) {
            game.move(from + shift + along * (static_cast<float>(event) * stride));
        }
        game.move(to + shift);
        game.lift(to + shift);
    }
};

INSTANTIATE_TEST_SUITE_P(All, EveryBoard, testing::Range(0, 15));

TEST_P(EveryBoard, AStraightDragFindsEachWordForwardsAndNeverBackwards) {
    const auto words = game.wordList();
    // Five boards to a family: places 0 to 4 list 8 words, 5 to 9 list 10, and 10 to 14 list 15.
    ASSERT_THAT(words, SizeIs(std::array{8, 10, 15}[GetParam() / 5]));
    for (const float aside : {-8.F, -4.F, 0.F, 4.F, 8.F}) {
        for (const float stride : {3.F, 11.F, 17.F, 21.F, 24.F}) {
            // Reopened for each pair, since the round before has emptied the list.
            game.open(allBoards()[GetParam()]());
            for (const std::string& word : words) {
                // Backwards has to come first: once found forwards, the word is off the list, and
                // the check could no longer tell whether the backward drag had found it.
                sweep(word, true, aside, stride);
                EXPECT_TRUE(game.lists(word)) << word << " was found backwards";
                sweep(word, false, aside, stride);
                EXPECT_FALSE(game.lists(word)) << word << ", aside " << aside << ", by " << stride;
            }
        }
    }
}

TEST_P(EveryBoard, EachLetterSitsInTheMiddleOfItsTile) {
    const auto tiles = game.frame().tiles;
    const int side = static_cast<int>(game.grid().size());
    // Also guards the indexing below, which takes tiles row by row.
    ASSERT_THAT(tiles, SizeIs(side * side));
    for (int i = 0; i < side * side; ++i) {
        // Cells count from 1 and tiles from 0: were the side 10, tile 23 would be cell {3, 4}.
        // What is left is the letter's distance from its tile's middle.
        const Point offset =
            game.centreOf({i / side + 1, i % side + 1}) - tiles[i].origin - tiles[i].size.centre();
        EXPECT_LE(std::max(std::abs(offset.x), std::abs(offset.y)), 5) << "tile " << i;
    }
}

TEST_P(EveryBoard, TheFinishPanelShowsTheTimeAndReplayStartsAfresh) {
    const auto words = game.wordList();
    // Passes before the last word is found, hence the "07" below. The second that passes
    // afterwards is not added to it.
    game.advance(7s);
    game.solve();
    game.advance(1s);

    const auto items = game.frame().items;
    // An item's place in the frame's list, where later means in front, or -1 if it is absent. A
    // missing text therefore fails the comparison with the panel too.
    const auto height = [&](const char* name) {
        const auto found = std::ranges::find(items, name, &Frame::Item::name);
        return found == items.end() ? -1 : found - items.begin();
    };
    ASSERT_GE(height("levelfnished.png"), 0);
    for (const char* text : {"Time Taken  : ", "00", ":", "07"}) {
        EXPECT_GT(height(text), height("levelfnished.png")) << text;
    }
    EXPECT_THAT(
        game.frame().strokes,
        testing::AllOf(SizeIs(words.size()),
                       testing::Each(testing::Field(&Frame::Stroke::colour, testing::Ne(black)))));
    EXPECT_THAT(game.wordList(), IsEmpty());

    game.tap("replay.png");
    EXPECT_EQ(game.wordList(), words);
    EXPECT_EQ(game.clock(), "00:00");
    EXPECT_THAT(game.frame().strokes, IsEmpty());
}

TEST_P(EveryBoard, AKeyLeavesOnlyAnEasyBoardAndTheTopButtonAnyBoard) {
    game.releaseKey();
    game.advance(99ms);
    EXPECT_FALSE(game.shows("levelbg.png"));
    // Makes 200 ms since the key: by now an easy board has given way to the level select and the
    // fade is over, while on the others nothing has changed.
    game.advance(101ms);
    EXPECT_EQ(game.shows("levelbg.png"), GetParam() < Medium1);
    EXPECT_EQ(game.frame().dimmed, 0);

    game.open(allBoards()[GetParam()]());
    game.tap({384, 975});
    EXPECT_TRUE(game.shows("menubg.png"));
}

TEST_P(EveryBoard, TheStrokeTrailsByOneEventOnlyOnTheLaterEasyBoards) {
    const bool trails = GetParam() > Easy1 && GetParam() < Medium1;
    // Leaves the drag unfinished, so the next move continues it. That move goes to the same point,
    // and only brings out the stroke that boards 2, 3 and 4 still held back.
    game.trace({{1, 1}, {2, 1}});
    EXPECT_THAT(game.frame().strokes, SizeIs(trails ? 0 : 1));
    game.move(game.centreOf({2, 1}));
    EXPECT_THAT(game.frame().strokes, SizeIs(1));
}

TEST_P(EveryBoard, OnlyHardLevel3LogsItsFoundCount) {
    // Drops what opening the board logged. Then the tap, which finds nothing, accounts for "0",
    // and the first word for "1".
    game.takeLog();
    game.tap({10, 10});
    game.drag(game.pathOf(game.wordList().front()));
    EXPECT_EQ(game.takeLog(), GetParam() == Hard3 ? "debug: 0\ndebug: 1\n" : "");
}

using Levels = GameTest;

TEST_F(Levels, DepartFromTheirFamilyWhereTheirTablesSay) {
    // A font size of 0 marks a picture, which has none.
    const struct {
        int board;
        const char* name;
        Point place;
        float fontSize;
    } cases[] = {
        {Easy1, "P", {640, 497.1F}, 65},          {Easy1, "WAY", {284.4F, 204.8F}, 40},
        {Easy2, "W", {128, 492.3F}, 60},          {Medium2, "DEATH", {667.8F, 227.6F}, 30},
        {Hard1, "time.png", {144.9F, 991.3F}, 0}, {Hard1, "RUN", {85.3F, 186.2F}, 30},
        {Hard2, "EQUAL", {85.3F, 189.6F}, 30},    {Hard3, "GROWTH", {247.7F, 227.6F}, 27},
    };
    for (const auto& [board, name, place, fontSize] : cases) {
        game.open(allBoards()[board]());
        const Frame frame = game.frame();
        EXPECT_THAT(frame[name].centre, IsAt(place.x, place.y)) << name;
        EXPECT_EQ(frame[name].fontSize, fontSize) << name;
    }
}

struct Chain : GameTest {
    Chain() {
        // Stands in for the lookup of Java methods and notes each request in `ads`, by the
        // method's first letter: `loadAdmobJNI` adds "load ", anything else "show ".
        setMethodLookup([this](const MethodName& name) {
            return [this, name] { ads += name.method[0] == 'l' ? "load " : "show "; };
        });
    }
    // The lookup holds `this`, so it is taken away before `ads` is destroyed.
    ~Chain() override { setMethodLookup(nullptr); }

    std::string ads;
};

TEST_F(Chain, RunsThroughAllFifteenBoardsBackToTheMenuWithItsAdvertisements) {
    std::vector<std::vector<std::string>> grids;
    // Opens each board directly to learn its grid, against which the chain is then compared. The
    // requests this causes are cleared before the chain starts.
    for (const SceneFactory board : allBoards()) {
        game.open(board());
        grids.push_back(game.grid());
    }

    ads.clear();
    game.open(allBoards()[Easy1]());
    std::vector<std::string> requests;
    for (const auto& grid : grids) {
        ASSERT_EQ(game.grid(), grid);
        game.solve();
        game.advance(1s);
        // Takes the requests made since the last tap on `nextlevel.png`, so a board's entry covers
        // both its opening and its finish.
        requests.push_back(std::exchange(ads, ""));
        game.tap("nextlevel.png");
    }
    std::vector<std::string> expected(15, "load show ");
    expected[Easy1] = "";
    // Places 8 and 9, the last two medium boards, only show.
    expected[Medium1 + 3] = expected[Medium1 + 4] = "show ";
    EXPECT_EQ(requests, expected);

    EXPECT_TRUE(game.shows("menubg.png"));
    // This load comes from the menu that the fifteenth tap opened, after the last entry was taken.
    EXPECT_EQ(ads, "load ");
    game.tap("playbutton.png");
    game.releaseKey();
    EXPECT_EQ(ads, "load load ") << "the menu loads each time it is made; the level select never";
}

}  // namespace
}  // namespace wordsearch
