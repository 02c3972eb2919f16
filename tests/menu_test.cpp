/*
 * Drives the menus by taps, keys and raw touches, and checks which screen results. Most tests
 * start on the main menu of the fixture's running game and go on from screen to screen, so the
 * order of their taps matters. Time moves only when a test advances it, which lets one act in the
 * middle of a fade.
 */
#include "engine/application.h"
#include "shell/levels.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

using Menus = GameTest;

TEST_F(Menus, LaunchMakesAViewOnlyWhenThereIsNoneAndLogsItsPixels) {
    Controller& controller = game.controller();
    EXPECT_EQ(controller.view()->name, "My Game");
    EXPECT_THAT(game.takeLog(), testing::StartsWith("main: startApplication\n"));

    // Replaces the view that the game was started with, so that the second launch finds one and
    // has to keep it.
    controller.setView({"Mine", {300, 500}});
    EXPECT_TRUE(Application::instance().launch());
    EXPECT_EQ(controller.view()->name, "Mine");
    EXPECT_EQ(game.takeLog(),
              "debug: screen width: 300.000000\ndebug: screen height: 500.000000\n");

    // Touches come in the view's own units: 150 of 300 is 384 of the design's 768, and 273 of 500
    // is 559 of 1024.
    controller.touchBegan(0, {150, 273});
    controller.touchEnded(0, {150, 273});
    game.advance(0s);
    EXPECT_TRUE(game.shows("easy.png")) << "the play button is stretched with the frame";
}

TEST_F(Menus, TheHelpPageCoversTheMenuAndLeadsOnByItsOwnPlayButton) {
    game.tap({384, 341});
    game.tap({384, 341});
    const Frame frame = game.frame();
    // Three items of the menu, then the page and its button; this also guards the indexing below.
    ASSERT_EQ(frame.items.size(), 5U) << "the covered button opens no second page";
    EXPECT_EQ(frame.items[3].name, "instructionpage.png");
    EXPECT_THAT(frame.items[4].centre, IsAt(384, 465.5));

    game.tap("playbutton.png");
    EXPECT_TRUE(game.shows("easy.png"));
}

TEST_F(Menus, AKeyFadesFromAPanelToTheMenuAndThereEndsTheGame) {
    game.tap("playbutton.png");
    game.tap("hard.png");
    game.releaseKey();
    game.advance(99ms);
    // Comes 1 ms before the fade's end and must not count as a key on the menu, where it would end
    // the game.
    game.releaseKey();
    EXPECT_FALSE(game.controller().ended());

    game.advance(1ms);
    game.tap("instructionbutton.png");
    game.releaseKey();
    EXPECT_TRUE(game.controller().ended());
}

TEST_F(Menus, EachLevelButtonOpensItsBoard) {
    // Moves on in step with the two loops, so the list must run easy, medium, hard, five each:
    // medium 3 is the eighth.
    auto board = allBoards().begin();
    for (const char* difficulty : {"easy.png", "medium.png", "hard.png"}) {
        for (const std::string number : {"1", "2", "3", "4", "5"}) {
            game.open((*board++)());
            const auto expected = game.grid();

            game.open(levels::scene());
            game.tap(difficulty);
            game.tap((number + ".png").c_str());
            EXPECT_EQ(game.grid(), expected) << difficulty << ' ' << number;
            EXPECT_TRUE(game.shows("0" + number));
        }
    }
}

}  // namespace
}  // namespace wordsearch
