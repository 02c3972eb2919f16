// The desktop's events on their way to the controller, without a window.
#include "platform/desktop/input.h"

#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "boards/easy/easy.h"
#include "platform/desktop/video.h"
#include "tests/game_test.h"

#include <SDL_syswm.h>  // Last: Xlib's macros would clash with names in the headers above.

namespace wordsearch {
namespace {

// SDL's own table of keys needs a video driver; these are the ones used here.
SDL_Scancode scancodeOf(SDL_Keycode code) {
    // SDL builds the code of a key without a character from its scancode and a mask bit, so
    // clearing the bit gives the scancode back. A character key has no such bit and needs a case
    // of its own here.
    switch (code) {
        case SDLK_a: return SDL_SCANCODE_A;
        case SDLK_RETURN: return SDL_SCANCODE_RETURN;
        case SDLK_TAB: return SDL_SCANCODE_TAB;
        case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
        case SDLK_BACKSPACE: return SDL_SCANCODE_BACKSPACE;
        default: return static_cast<SDL_Scancode>(code & ~SDLK_SCANCODE_MASK);
    }
}

struct Desktop : GameTest {
    // The keys held at the start are stored before `input` is built, as it may ask for them from
    // then on.
    explicit Desktop(std::set<SDL_Scancode> heldAtStart = {}) : keysDown(std::move(heldAtStart)) {}

    // One pump of SDL's: it turns all that waits into events before the game handles the first,
    // which then sees SDL's focus as it is after them all. Pumps within it are part of it.
    void pump(const std::function<void()>& gather) {
        // Only the outermost pump hands events on. An inner one returns with its events still
        // queued, so that helpers such as focusOut() can be used alone or gathered into a larger
        // pump.
        ++pumping;
        gather();
        if (--pumping > 0) return;
        // A high-density window: half as many units as the frame has pixels.
        for (const SDL_Event& event : std::exchange(queued, {})) {
            // Every event of the pump is handled with the focus as the last of them left it, even
            // those that came before the focus changed.
            input.handle(event, {{384, 512}, sdlHasFocus});
            game.advance(0s);
        }
        // The events of the window system point into this store, so it is emptied only once all of
        // them are handled.
        messages.clear();
    }

    /// On its own, a pump of its own.
    void send(const SDL_Event& event) {
        pump([&] { queued.push_back(event); });
    }

    void mouse(Uint32 type, Point point, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        const int x = static_cast<int>(point.x / 2);
        // The window measures 384 by 512 units with y downwards, so `play` at (384, 465) lands on
        // (192, 279), the fraction being cut off.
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
        // SDL gives a finger's place as a fraction of the window from its top left, not in units
        // as for the mouse.
        send({.tfinger = {type, 0, 1, 0, point.x / 768, 1 - point.y / 1024, 0, 0, 1, 0}});
    }

    void key(Uint32 type, SDL_Keycode code, Uint16 modifiers = 0, Uint8 repeat = 0) {
        const Uint8 state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // This sends SDL's event alone, without news from X and without noting the key in
        // `sdlKeysDown`. Use press() and release() for the whole sequence.
        send({.key = {type, 0, 0, state, repeat, 0, 0, {scancodeOf(code), code, modifiers, 0}}});
    }

    void window(Uint8 what) {
        if (what == SDL_WINDOWEVENT_FOCUS_GAINED) sdlHasFocus = true;
        if (what == SDL_WINDOWEVENT_FOCUS_LOST) sdlHasFocus = false;
        send({.window = {SDL_WINDOWEVENT, 0, 0, what, 0, 0, 0, 0, 0}});
    }

    // SDL on X11, as far as keys go: it hands on each X event just before what it makes of it,
    // makes no press of a key held as the focus comes, and drops the release of a key it did not
    // see pressed. `press` is also each auto-repeat. Each X event is a pump of its own, unless
    // the test gathers several in one.
    void press(SDL_Keycode code) {
        const SDL_Scancode scancode = scancodeOf(code);
        xKey(KeyPress, scancode);
        // The key is noted only afterwards, so the first call sends a fresh press and later ones
        // send repeats, until release() or focusOut() forgets the key.
        key(SDL_KEYDOWN, code, 0, sdlKeysDown.contains(scancode));
        sdlKeysDown[scancode] = code;
    }

    void release(SDL_Keycode code) {
        const SDL_Scancode scancode = scancodeOf(code);
        xKey(KeyRelease, scancode);
        // A key let go before SDL saw it pressed gives only X's event, so `input` can learn of
        // that release from X alone.
        if (sdlKeysDown.erase(scancode) > 0) key(SDL_KEYUP, code);
    }

    // SDL makes up a release of each key it has down, between X's news and its own.
    void focusOut() {
        // All in one pump, so the releases made up here are handled when SDL already reports the
        // focus as gone. Where X tells nothing, that is the only sign that they are not real.
        pump([&] {
            xEvent({.type = FocusOut});
            for (const auto& [scancode, code] : std::exchange(sdlKeysDown, {})) {
                key(SDL_KEYUP, code);
            }
            window(SDL_WINDOWEVENT_FOCUS_LOST);
        });
    }

    /// The keys held on the keyboard as the focus comes.
    void focusIn(const std::set<SDL_Keycode>& held = {}) {
        // X sends the state of the keyboard right after the news of the focus, and the order is
        // kept here: what came before a keymap tells what it means.
        xEvent({.type = FocusIn});
        window(SDL_WINDOWEVENT_FOCUS_GAINED);
        keymap(held);
    }

    void pointerEnters(const std::set<SDL_Keycode>& held) {
        // X sends a keymap after this event too, so a keymap alone does not mean that the focus
        // has just come.
        xEvent({.type = EnterNotify});
        keymap(held);
    }

    void keymap(const std::set<SDL_Keycode>& held) {
        XEvent event{.type = KeymapNotify};
        for (const SDL_Keycode code : held) {
            // The keymap has one bit for each keycode. Escape, scancode 41, has keycode 49 here,
            // which is bit 1 of byte 6.
            const unsigned keycode = xKeycodeOf(scancodeOf(code));
            auto& byte = event.xkeymap.key_vector[keycode / 8];
            byte = static_cast<char>(static_cast<unsigned char>(byte) | 1U << (keycode % 8));
        }
        xEvent(event);
    }

    void xKey(int type, SDL_Scancode code) {
        XEvent event{.type = type};
        event.xkey.keycode = xKeycodeOf(code);
        xEvent(event);
    }

    void xEvent(const XEvent& event) {
        // Nothing is queued without X, which leaves `input` with SDL's events and the keyboard's
        // state.
        if (!windowSystemTells) return;
        // The queued event keeps a pointer to this message. A deque does not move its elements as
        // it grows at the end, so earlier pointers hold while a pump gathers more.
        SDL_SysWMmsg& message = messages.emplace_back();
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event = event;
        send({.syswm = {SDL_SYSWMEVENT, 0, &message}});
    }

    // Any one-to-one numbering serves; X numbers keys from 8.
    static unsigned xKeycodeOf(SDL_Scancode code) { return code + 8; }

    bool windowSystemTells = true;  ///< Whether the video driver is X11.
    std::map<SDL_Scancode, SDL_Keycode> sdlKeysDown;
    /// Held, as the keyboard's state tells, beside what SDL has seen pressed.
    std::set<SDL_Scancode> keysDown;
    // The keys down are those the test holds outside SDL's sight together with those SDL has seen
    // pressed. Both sets are declared above `input`, so they exist before it can ask.
    Input input{game.controller(), [this] {
                    std::set<SDL_Scancode> down = keysDown;
                    for (const auto& [scancode, code] : sdlKeysDown) down.insert(scancode);
                    return down;
                }};
    /// What SDL_GetKeyboardFocus() tells, once a pump is over.
    bool sdlHasFocus = false;
    int pumping = 0;
    std::vector<SDL_Event> queued;
    std::deque<SDL_SysWMmsg> messages;  ///< Where the queued events of the window system point.
    // In design coordinates. A click here takes the main menu to the screen with "levelbg.png",
    // which is how the tests tell whether a touch counted.
    const Point play{384, 465};
};

TEST_F(Desktop, OnlyTheLeftButtonAndRealFingersTouch) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        mouse(type, play, SDL_BUTTON_RIGHT);
        // SDL marks with this id the mouse events it makes out of touches. Taking them as well
        // would count one finger twice.
        mouse(type, play, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    }
    EXPECT_TRUE(game.shows("menubg.png"));

    mouse(SDL_MOUSEBUTTONDOWN, play);
    mouse(SDL_MOUSEBUTTONUP, play);
    EXPECT_TRUE(game.shows("levelbg.png"));

    game.open(HelloWorld::scene());
    finger(SDL_FINGERDOWN, game.centreOf({1, 1}));
    for (const Cell cell : game.pathOf("CAT")) finger(SDL_FINGERMOTION, game.centreOf(cell));
    // The finger is lifted at the bottom left corner, far from the word, which must count all the
    // same for the cells already passed.
    finger(SDL_FINGERUP, {});
    EXPECT_FALSE(game.lists("CAT"));
}

TEST_F(Desktop, AnInterruptedTouchEndsWithoutPressingAButton) {
    const Point blank{384, 900};
    const std::pair<const char*, std::function<void()>> interruptions[] = {
        {"the focus lost", [&] { window(SDL_WINDOWEVENT_FOCUS_LOST); }},
        {"the window minimised", [&] { window(SDL_WINDOWEVENT_MINIMIZED); }},
        {"its release lost", [&] { mouse(SDL_MOUSEBUTTONDOWN, blank); }},
    };
    for (const auto& [what, interrupt] : interruptions) {
        mouse(SDL_MOUSEBUTTONDOWN, play);
        interrupt();
        mouse(SDL_MOUSEBUTTONUP, play);
        EXPECT_TRUE(game.shows("menubg.png")) << what;
    }

    game.open(HelloWorld::scene());
    mouse(SDL_MOUSEBUTTONDOWN, game.centreOf({1, 1}));
    for (const Cell cell : game.pathOf("CAT")) mouse(SDL_MOUSEMOTION, game.centreOf(cell));
    // On a board the interruption ends the trace as a lift would: the word already traced is
    // found, although the same event must not press a button on a menu.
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
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The release comes without any press seen by this window, so it must not count, even with the
    // focus.
    expectIgnored(SDLK_RETURN, "pressed in another window");
    // Alt is reported with the press only and the release carries no modifier, so the press has to
    // decide whether the key counts.
    key(SDL_KEYDOWN, SDLK_TAB, KMOD_LALT);
    expectIgnored(SDLK_TAB, "a desktop shortcut");

    // The first press since the start, which a lock does not keep from the game.
    key(SDL_KEYDOWN, SDLK_F5, KMOD_NUM);
    key(SDL_KEYUP, SDLK_F5);
    EXPECT_TRUE(game.controller().ended());
}

// The ways in which a key can be down already when the window has the focus.
struct HeldKey {
    const char* what;
    std::set<SDL_Scancode> downAtStart;
    // The function does what is left to do once the window has the focus. The type it takes is
    // only declared here, and defined below.
    std::function<void(struct HeldFromBefore&)> hold;
};

// GoogleTest finds this by its name and prints the case's description instead of its bytes.
void PrintTo(const HeldKey& held, std::ostream* out) {
    *out << held.what;
}

struct HeldFromBefore : Desktop, testing::WithParamInterface<HeldKey> {
    HeldFromBefore() : Desktop(GetParam().downAtStart) { window(SDL_WINDOWEVENT_FOCUS_GAINED); }
};

// On the main menu, where a key that counts ends the game.
TEST_P(HeldFromBefore, AKeyCountsOnlyOncePressedAfterItsRelease) {
    GetParam().hold(*this);
    key(SDL_KEYUP, SDLK_RETURN);
    EXPECT_FALSE(game.controller().ended());

    // `keysDown` is not emptied after the release, so in the first two cases it still names the
    // key. The new press must count nevertheless.
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_RETURN, 0, 1);  // Held long enough to repeat, it still counts.
    key(SDL_KEYUP, SDLK_RETURN);
    EXPECT_TRUE(game.controller().ended());
}

INSTANTIATE_TEST_SUITE_P(
    All, HeldFromBefore,
    testing::Values(HeldKey{"down as the focus first came, its press still to be read",
                            {SDL_SCANCODE_RETURN},
                            [](HeldFromBefore& test) { test.key(SDL_KEYDOWN, SDLK_RETURN); }},
                    HeldKey{"down as the focus comes, and pressed anew by SDL",
                            {},
                            [](HeldFromBefore& test) {
                                test.window(SDL_WINDOWEVENT_FOCUS_LOST);
                                // The key goes down while the focus is away, so it must be in the
                                // keyboard's state before the focus comes back. The press that
                                // follows is not marked as a repeat, and nothing in it shows that
                                // the key is old.
                                test.keysDown = {SDL_SCANCODE_RETURN};
                                test.window(SDL_WINDOWEVENT_FOCUS_GAINED);
                                test.key(SDL_KEYDOWN, SDLK_RETURN);
                            }},
                    HeldKey{"held while the window was minimised", {}, [](HeldFromBefore& test) {
                                // No focus event comes here and the keyboard's state does not name
                                // the key. Only the window's being minimised between press and
                                // release tells that the release must not count.
                                test.key(SDL_KEYDOWN, SDLK_RETURN);
                                test.window(SDL_WINDOWEVENT_MINIMIZED);
                                test.window(SDL_WINDOWEVENT_RESTORED);
                                test.key(SDL_KEYDOWN, SDLK_RETURN, 0, 1);
                            }}));

// What a player does with one key, and whether its release counts: on the main menu it ends the
// game. X says which keys are down as the focus comes; without it (the fallback), a first press
// counts.
struct KeyPlay {
    const char* what;
    std::function<void(Desktop&)> play;
    bool counts;
    bool windowSystemTells = true;
};

void PrintTo(const KeyPlay& play, std::ostream* out) {
    *out << play.what;
}

struct KeyRule : Desktop, testing::WithParamInterface<KeyPlay> {};

void hold(Desktop& test, SDL_Keycode code, int repeats) {
    // One press and then so many repeats, so 0 still presses once. For a key held from before, the
    // first call stands for its first auto-repeat.
    for (int press = 0; press <= repeats; ++press) test.press(code);
}

TEST_P(KeyRule, AKeyCountsOnlyIfPressedWithTheFocus) {
    // Set before the play begins, since it is looked up for each X event. The window starts
    // without the focus, so a play that needs it calls focusIn() itself.
    windowSystemTells = GetParam().windowSystemTells;
    GetParam().play(*this);
    EXPECT_EQ(game.controller().ended(), GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    All, KeyRule,
    testing::Values(KeyPlay{"a short first press",
                            [](Desktop& test) {
                                test.focusIn();
                                hold(test, SDLK_BACKSPACE, 0);
                                test.release(SDLK_BACKSPACE);
                            },
                            true},
                    KeyPlay{"a long first press",
                            [](Desktop& test) {
                                test.focusIn();
                                hold(test, SDLK_BACKSPACE, 30);
                                test.release(SDLK_BACKSPACE);
                            },
                            true},
                    KeyPlay{"pressed as the focus came, in the same pump",
                            [](Desktop& test) {
                                // The whole sequence is queued before any of it is handled. The
                                // keymap between the focus and the press names no key, which shows
                                // that the press is new.
                                test.pump([&] {
                                    test.focusIn();
                                    hold(test, SDLK_BACKSPACE, 3);
                                });
                                test.release(SDLK_BACKSPACE);
                            },
                            true},
                    KeyPlay{"pressed and let go, the focus going at once after in the same pump",
                            [](Desktop& test) {
                                test.focusIn();
                                // The release is handled when SDL already reports no focus. It
                                // counts because X's news of the focus going comes after it in the
                                // queue.
                                test.pump([&] {
                                    hold(test, SDLK_BACKSPACE, 0);
                                    test.release(SDLK_BACKSPACE);
                                    test.focusOut();
                                });
                            },
                            true},
                    KeyPlay{"pressed and let go while the window had no focus",
                            [](Desktop& test) {
                                // Neither press happens with the focus, and the short visit
                                // between them must not make the first or the second count.
                                hold(test, SDLK_BACKSPACE, 0);
                                test.release(SDLK_BACKSPACE);
                                test.focusIn();
                                test.focusOut();
                                hold(test, SDLK_BACKSPACE, 0);
                                test.release(SDLK_BACKSPACE);
                            },
                            false},
                    KeyPlay{"a long first press, where the window system tells nothing",
                            [](Desktop& test) {
                                test.focusIn();
                                hold(test, SDLK_BACKSPACE, 30);
                                test.release(SDLK_BACKSPACE);
                            },
                            true, false},
                    KeyPlay{"held from before, let go just after its first auto-repeat",
                            [](Desktop& test) {
                                test.focusIn({SDLK_ESCAPE});
                                // SDL did not see the key go down, so it passes this auto-repeat
                                // on as a fresh press. Only the keymap shows otherwise.
                                hold(test, SDLK_ESCAPE, 0);
                                test.release(SDLK_ESCAPE);
                            },
                            false},
                    KeyPlay{"held from before, let go long after its first auto-repeat",
                            [](Desktop& test) {
                                test.focusIn({SDLK_ESCAPE});
                                hold(test, SDLK_ESCAPE, 30);
                                test.release(SDLK_ESCAPE);
                            },
                            false},
                    KeyPlay{"held from before, let go before it repeats, then pressed long",
                            [](Desktop& test) {
                                test.focusIn({SDLK_ESCAPE});
                                // SDL drops this release, and X's event alone ends the hold. The
                                // next press is then a new one and counts.
                                test.release(SDLK_ESCAPE);
                                hold(test, SDLK_ESCAPE, 30);
                                test.release(SDLK_ESCAPE);
                            },
                            true},
                    KeyPlay{"pressed while another key is held from before",
                            [](Desktop& test) {
                                test.focusIn({SDLK_ESCAPE});
                                hold(test, SDLK_ESCAPE, 3);
                                // The rule holds for each key by itself: Escape being held from
                                // before does not spoil Backspace.
                                hold(test, SDLK_BACKSPACE, 0);
                                test.release(SDLK_BACKSPACE);
                            },
                            true},
                    KeyPlay{"held while the focus went and came back",
                            [](Desktop& test) {
                                test.focusIn();
                                hold(test, SDLK_ESCAPE, 3);
                                // SDL makes up a release of Escape here, which must not count, and
                                // neither must the real one after the focus is back.
                                test.focusOut();
                                test.focusIn({SDLK_ESCAPE});
                                hold(test, SDLK_ESCAPE, 3);
                                test.release(SDLK_ESCAPE);
                            },
                            false},
                    KeyPlay{"held while the focus went and came back, in one pump",
                            [](Desktop& test) {
                                test.focusIn();
                                hold(test, SDLK_ESCAPE, 3);
                                // By the time the made-up release is handled, SDL reports the
                                // focus as present again. Only X's news, queued just before that
                                // release, shows that the key was not let go.
                                test.pump([&] {
                                    test.focusOut();
                                    test.focusIn({SDLK_ESCAPE});
                                });
                                hold(test, SDLK_ESCAPE, 3);
                                test.release(SDLK_ESCAPE);
                            },
                            false},
                    KeyPlay{"held as the focus went, where the window system tells nothing",
                            [](Desktop& test) {
                                test.focusIn();
                                hold(test, SDLK_ESCAPE, 3);
                                test.focusOut();
                            },
                            false, false},
                    KeyPlay{"let go while the focus was away, and pressed long once it came back",
                            [](Desktop& test) {
                                test.focusIn();
                                hold(test, SDLK_ESCAPE, 3);
                                test.focusOut();
                                // The keymap is empty this time, so the key was let go in between
                                // and the long press is a new one.
                                test.focusIn();
                                hold(test, SDLK_ESCAPE, 30);
                                test.release(SDLK_ESCAPE);
                            },
                            true},
                    KeyPlay{"pressed with the focus, and down as the pointer came in",
                            [](Desktop& test) {
                                test.focusIn();
                                hold(test, SDLK_ESCAPE, 3);
                                // This keymap names Escape as the one after a focus would, but it
                                // follows the pointer. The key was pressed with the focus and must
                                // still count.
                                test.pointerEnters({SDLK_ESCAPE});
                                hold(test, SDLK_ESCAPE, 3);
                                test.release(SDLK_ESCAPE);
                            },
                            true}));

TEST(Window, OpensAtFullSizeOrTheLargestOfThatShapeThatFits) {
    using testing::FieldsAre;
    EXPECT_THAT(openingSize({0, 0, 2560, 1440}), FieldsAre(768, 1024));
    // A shape of 3 by 4 as high as the space would be 576 by 768, but the height expected is 728,
    // 40 less, and 728 * 3 / 4 gives 546.
    EXPECT_THAT(openingSize({0, 0, 1366, 768}), FieldsAre(546, 728));
    // Here the width is the limit: 200 whole steps of 3 by 4 fit into 601, which leaves one unit
    // unused and keeps the shape exact.
    EXPECT_THAT(openingSize({0, 0, 601, 1920}), FieldsAre(600, 800));
}

}  // namespace
}  // namespace wordsearch
