// The desktop's events on their way to the controller, without a window.
#include "platform/desktop/input.h"

#include "boards/easy/easy.h"
#include "platform/desktop/window.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

struct Desktop : GameTest {
    // A high-density window: half as many units as the frame has pixels.
    void send(const SDL_Event& event) {
        input.handle(event, {{384, 512}, hasFocus});
        game.advance(0s);
    }

    void mouse(Uint32 type, Point point, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        const int x = static_cast<int>(point.x / 2);
        const int y = static_cast<int>(512 - point.y / 2);
        SDL_Event event{};
        if (type == SDL_MOUSEMOTION) {
            event.motion = {type, 0, 0, which, 0, x, y, 0, 0};
        } else {
            event.button = {type, 0, 0, which, button, 0, 1, 0, x, y};
        }
        send(event);
    }

    void finger(Uint32 type, Point point) {
        send({.tfinger = {type, 0, 1, 0, point.x / 768, 1 - point.y / 1024, 0, 0, 1, 0}});
    }

    void key(Uint32 type, SDL_Keycode code, Uint16 modifiers = 0, Uint32 time = 1000) {
        send({.key = {type, time, 0, 0, 0, 0, 0, {SDL_SCANCODE_A, code, modifiers, 0}}});
    }

    void window(Uint8 what, Uint32 time = 0) {
        send({.window = {SDL_WINDOWEVENT, time, 0, what, 0, 0, 0, 0, 0}});
    }

    Input input{game.controller()};
    bool hasFocus = true;
    const Point play{384, 465};
};

TEST_F(Desktop, OnlyTheLeftButtonAndRealFingersTouch) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        mouse(type, play, SDL_BUTTON_RIGHT);
        mouse(type, play, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    }
    EXPECT_TRUE(game.shows("menubg.png"));

    mouse(SDL_MOUSEBUTTONDOWN, play);
    mouse(SDL_MOUSEBUTTONUP, play);
    EXPECT_TRUE(game.shows("levelbg.png"));

    game.open(HelloWorld::scene());
    finger(SDL_FINGERDOWN, game.centreOf({1, 1}));
    for (const Cell cell : game.pathOf("CAT")) finger(SDL_FINGERMOTION, game.centreOf(cell));
    finger(SDL_FINGERUP, {});
    EXPECT_FALSE(game.lists("CAT"));
}

TEST_F(Desktop, LosingTheFocusEndsATouchWithoutPressingAButton) {
    mouse(SDL_MOUSEBUTTONDOWN, play);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, play);
    EXPECT_TRUE(game.shows("menubg.png"));

    game.open(HelloWorld::scene());
    mouse(SDL_MOUSEBUTTONDOWN, game.centreOf({1, 1}));
    for (const Cell cell : game.pathOf("CAT")) mouse(SDL_MOUSEMOTION, game.centreOf(cell));
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(game.lists("CAT"));
}

TEST_F(Desktop, OnlyKeysMeantForTheGameReachIt) {
    const auto expectIgnored = [&](SDL_Keycode code, const char* what) {
        key(SDL_KEYUP, code);
        EXPECT_FALSE(game.controller().ended()) << what << ' ' << code;
    };
    for (const SDL_Keycode code : {SDLK_LALT, SDLK_RSHIFT, SDLK_LGUI, SDLK_CAPSLOCK,
                                   SDLK_NUMLOCKCLEAR, SDLK_VOLUMEUP, SDLK_AUDIOPLAY}) {
        key(SDL_KEYDOWN, code);
        expectIgnored(code, "a modifier, lock or media key");
    }
    expectIgnored(SDLK_RETURN, "pressed in another window");
    key(SDL_KEYDOWN, SDLK_TAB, KMOD_LALT);
    expectIgnored(SDLK_TAB, "a desktop shortcut");

    key(SDL_KEYDOWN, SDLK_a);
    hasFocus = false;
    expectIgnored(SDLK_a, "made up when the focus went");
    hasFocus = true;
    window(SDL_WINDOWEVENT_FOCUS_GAINED, 500);
    key(SDL_KEYDOWN, SDLK_a, 0, 500);
    expectIgnored(SDLK_a, "held when the focus came");

    key(SDL_KEYDOWN, SDLK_F5, KMOD_NUM);
    key(SDL_KEYUP, SDLK_F5);
    EXPECT_TRUE(game.controller().ended());
}

TEST(Window, OpensAtFullSizeOrTheLargestOfThatShapeThatFits) {
    using testing::FieldsAre;
    EXPECT_THAT(openingSize({0, 0, 2560, 1440}), FieldsAre(768, 1024));
    EXPECT_THAT(openingSize({0, 0, 1366, 768}), FieldsAre(546, 728));
    EXPECT_THAT(openingSize({0, 0, 601, 1920}), FieldsAre(600, 800));
}

}  // namespace
}  // namespace wordsearch
