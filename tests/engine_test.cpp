#include <algorithm>

#include "engine/button.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

using testing::ElementsAre;

// Writes down what reaches it, and lets a test act from inside its handlers.
struct Probe : Node {
    Probe(std::string& journal, char name, bool claims)
        : journal(journal), name(name), claims(claims) {}

    bool touchBegan(Point point) override {
        began = point;
        journal += name;
        onTouch();
        return claims;
    }
    void touchMoved(Point /*point*/) override { journal += '~'; }
    void touchEnded(Point /*point*/) override { journal += '.'; }
    void keyReleased() override { journal += '!'; }

    std::string& journal;
    char name;
    bool claims;
    Point began;
    std::function<void()> onTouch = [] {};
};

struct Engine : GameTest {
    Engine() {
        auto empty = std::make_unique<Scene>();
        scene = empty.get();
        game.open(std::move(empty));
    }

    Probe& probe(Node& parent, char name, bool claims = false, int z = 0) {
        return parent.addChild(std::make_unique<Probe>(journal, name, claims), z);
    }

    Scene* scene;
    std::string journal;
};

TEST_F(Engine, OffersATouchFromTheTopDownUntilItIsClaimed) {
    probe(*scene, 'x', false, -1);
    Probe& parent = probe(*scene, 'p', true);
    probe(parent, 'b', false, 5);
    probe(parent, 'c', false, 1);
    probe(parent, 'a', false, 5);

    game.press({1, 1});
    game.move({2, 2});
    game.move({2, 2}, 7);
    game.lift({2, 2});
    game.move({3, 3});
    EXPECT_EQ(journal, "abcp~.");
}

TEST_F(Engine, AnchorAndScalePlaceANodeAndItsTouches) {
    Label& label = scene->addChild(std::make_unique<Label>("I", Font{"Arial-BoldMT", 100}, white));
    label.setAnchorPoint({-1, 0.5F});
    label.setScale(2, 0.5F);
    label.setPosition({10, 100});
    const Rect box = label.boundingBox();
    EXPECT_THAT(box.origin, IsAt(140, 77.5));
    EXPECT_THAT(box.farCorner(), IsAt(270, 122.5));
    EXPECT_TRUE(box.contains(box.origin) && box.contains(box.farCorner()));

    const Probe& child = probe(label, 'c');
    game.controller().resize({1536, 256});
    game.controller().touchBegan(0, {540, 225.375F});
    EXPECT_THAT(child.began, IsAt(65, 90));
}

// A person's finger stays where it went down while the button may slide on beneath it: what counts
// is where the button stood at each move, and never where the touch ends.
TEST_F(Engine, AButtonIsPressedByATouchThatBeginsOnItAndNeverMovesOff) {
    int presses = 0;
    probe(*scene, 'b');
    auto button = std::make_unique<PictureButton>("1.png", [&](Node& /*it*/) { ++presses; });
    const Point corner = screenCentre + button->size().centre() - Point{0.1F, 0.1F};
    const Point outside = corner + Point{1, 0};
    ButtonGroup& group = scene->addChild(std::make_unique<ButtonGroup>(std::move(button)));

    game.press(outside);
    game.lift(corner);
    game.press(corner);
    game.move(outside);
    game.move(corner);
    game.lift(corner);
    EXPECT_EQ(presses, 0) << "began beside it, or moved off and back";
    EXPECT_EQ(journal, "b") << "only the touch that began outside passes beneath";

    group.moveTo({0, 512}, 1s);
    game.advance(0s);
    game.press(corner);
    game.advance(200ms);
    game.move(corner);
    game.advance(200ms);
    game.lift(corner);
    EXPECT_EQ(presses, 0) << "a move tests where the button has slid to";

    // Its right edge has slid to 430 and goes on past the finger, which is left on nothing.
    const Point nearTheRightEdge{420, 512};
    game.press(nearTheRightEdge);
    game.advance(300ms);
    game.lift(nearTheRightEdge);
    EXPECT_EQ(presses, 1) << "a still finger on a sliding button";
}

// Each finger is a touch of its own: a second one on the button is left to what lies beneath, so
// that it cannot undo the first one's moving off.
TEST_F(Engine, AButtonFollowsOneTouchAtATime) {
    int presses = 0;
    probe(*scene, 'b');
    auto button = std::make_unique<PictureButton>("1.png", [&](Node& /*it*/) { ++presses; });
    const Point inside = screenCentre;
    const Point outside = screenCentre + button->size().centre() + Point{1, 1};
    scene->addChild(std::make_unique<ButtonGroup>(std::move(button)));

    game.press(inside, 1);
    game.move(outside, 1);
    game.press(inside, 2);
    game.lift(inside, 1);
    EXPECT_EQ(presses, 0) << "the first finger moved off";
    game.lift(inside, 2);
    EXPECT_EQ(presses, 0) << "the second was not the button's";
    EXPECT_EQ(journal, "b");

    game.press(inside, 3);
    game.lift(inside, 3);
    EXPECT_EQ(presses, 1) << "once both are up, a new touch is the button's";
}

TEST_F(Engine, PausingStopsANodeInMidTouchButNotItsChildren) {
    Probe& parent = probe(*scene, 'p', true);
    Probe& child = probe(parent, 'c');
    for (Probe* node : {&parent, &child}) {
        node->schedule(1s, [this, node] { journal += node->name; });
        node->moveTo({100, 40}, 4s);
    }
    game.press({1, 1});
    journal.clear();

    parent.pause();
    game.controller().touchMoved(0, {2, 2});
    game.controller().touchEnded(0, {2, 2});
    game.releaseKey();
    game.advance(1s);
    EXPECT_EQ(journal, "!c");
    EXPECT_THAT(parent.position(), IsAt(0, 0));
    EXPECT_THAT(child.position(), IsAt(25, 10));
}

TEST_F(Engine, TicksCountFromShowingAndDoNotDrift) {
    int ticks = 0;
    auto next = std::make_unique<Scene>();
    probe(*next, 'n').schedule(1s, [&] { ++ticks; });
    game.controller().replaceScene(std::move(next));
    game.advance(5s);
    EXPECT_EQ(ticks, 0);

    for (int frame = 0; frame < 9'999; ++frame) game.advance(17ms);
    EXPECT_EQ(ticks, 169);
    game.advance(10s + 17ms);
    EXPECT_EQ(ticks, 180);
}

// A tick may schedule its own node anew or pause it; an interval of no time is refused at once.
TEST_F(Engine, ATickMayRescheduleOrStopItsOwnNode) {
    std::string ticks;
    Probe& node = probe(*scene, 'n');
    // What the first tick holds outlives its own replacement.
    node.schedule(1s, [&, first = std::string(64, 'a')] {
        node.schedule(2s, [&] {
            ticks += 'b';
            if (ticks.size() == 3) node.pause();
        });
        ticks += first.front();
    });
    game.advance(0s);
    for (int second = 0; second < 10; ++second) game.advance(1s);
    EXPECT_EQ(ticks, "abb") << "the new interval holds from the tick that set it, until paused";

    for (const Duration interval : {Duration::zero(), Duration(-1s)}) {
        EXPECT_THROW(node.schedule(interval, [] {}), std::invalid_argument);
    }
}

TEST_F(Engine, AHandlerMayRemoveNodesEvenItsOwn) {
    probe(*scene, 'a', true);
    probe(*scene, 'b', true).setTag(1);
    Probe& top = probe(*scene, 'c');
    top.setTag(2);
    top.onTouch = [this] {
        for (const int tag : {2, 1, 1, 99}) scene->removeChildByTag(tag);
        probe(*scene, 'd', true).setTag(3);
    };
    game.tap({1, 1});
    EXPECT_EQ(journal, "ca.");

    game.press({1, 1});
    scene->removeChildByTag(3);
    game.move({2, 2});
    game.lift({2, 2});
    EXPECT_EQ(journal, "ca.d");
    EXPECT_THROW(scene->addChild(std::unique_ptr<Node>()), std::invalid_argument);
}

TEST_F(Engine, TheLastReplacementOfAFrameWinsOnceTheHandlerIsDone) {
    probe(*scene, 'a', true).onTouch = [this] {
        for (const char name : {'x', 'y'}) {
            auto next = std::make_unique<Scene>();
            probe(*next, name);
            game.controller().replaceScene(std::move(next));
        }
        EXPECT_EQ(&game.controller().runningScene(), scene);
    };
    game.tap({1, 1});
    game.tap({1, 1});
    EXPECT_EQ(journal, "ay");
}

TEST_F(Engine, AFadeGoesThroughBlackAndTakesNoInput) {
    probe(*scene, 'a', true);
    auto next = std::make_unique<Scene>();
    probe(*next, 'b', true).addChild(std::make_unique<Picture>("1.png"));
    game.controller().fadeToScene(std::move(next), 400ms);

    std::vector<std::pair<float, bool>> steps;
    for (int step = 0; step < 4; ++step) {
        game.tap({1, 1});
        game.releaseKey();
        game.advance(100ms);
        steps.emplace_back(game.frame().dimmed, game.shows("1.png"));
    }
    using testing::Pair;
    EXPECT_THAT(steps,
                ElementsAre(Pair(0.5, false), Pair(1, true), Pair(0.5, true), Pair(0, true)));
    game.tap({1, 1});
    EXPECT_EQ(journal, "b.");
}

// A fade is timed from its first frame on the screen, however long that frame was in coming; then
// a frame at each interval finds it darker to the middle and brighter after, and done at its end.
TEST_F(Engine, AFadeRunsItsLengthFromItsFirstFrameAndIsBlackAtItsMiddle) {
    auto next = std::make_unique<Scene>();
    next->addChild(std::make_unique<Picture>("1.png"));
    game.controller().fadeToScene(std::move(next), 200ms);
    game.controller().advance(150ms);  // The first frame is slow to come.

    std::vector<float> dims;
    while (!game.shows("1.png") || game.frame().dimmed > 0) {
        dims.push_back(game.frame().dimmed);
        game.advance(std::chrono::nanoseconds(1s) / 60);
        ASSERT_LT(dims.size(), 30U);
    }
    ASSERT_THAT(dims, testing::SizeIs(12)) << "a frame each 1/60 s for 0.2 s";
    EXPECT_EQ(dims.front(), 0) << "it begins where the old screen stands";
    EXPECT_EQ(*std::ranges::max_element(dims), dims[6]) << "at 100 ms";
    EXPECT_TRUE(std::ranges::is_sorted(dims.begin(), dims.begin() + 7));
    EXPECT_TRUE(std::ranges::is_sorted(dims.rbegin(), dims.rend() - 6));
}

// Ticks and moves too count from the frame that first shows their node.
TEST_F(Engine, TimeRunsForANodeFromTheFrameThatFirstShowsIt) {
    int ticks = 0;
    Probe& node = probe(*scene, 'a');
    node.schedule(1s, [&] { ++ticks; });
    node.moveTo({100, 0}, 1s);
    game.controller().advance(400ms);  // Made, but not yet on the screen.
    EXPECT_EQ(node.position().x, 0);

    game.advance(999ms);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(node.position().x, 99.9F, 0.01F);
    game.advance(1ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(node.position().x, 100);
}

TEST_F(Engine, RestsUntilSomethingIsDue) {
    Controller& controller = game.controller();
    Probe& node = probe(*scene, 'a');
    game.frame();
    EXPECT_EQ(controller.restTime(), std::nullopt);

    node.schedule(1s, [] {});
    game.advance(300ms);
    EXPECT_EQ(controller.restTime(), 700ms);
    EXPECT_FALSE(controller.needsPaint());

    node.moveTo({5, 5}, 200ms);
    EXPECT_EQ(controller.restTime(), 0s);
    game.advance(250ms);
    EXPECT_TRUE(controller.needsPaint());
    game.frame();
    EXPECT_EQ(controller.restTime(), 450ms);
}

}  // namespace
}  // namespace wordsearch
