// Plays the game without a display: it feeds the real controller, and reads the screen as a player
// would, from what is drawn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "boards/level.h"
#include "engine/controller.h"
#include "platform/paint/painter.h"

namespace wordsearch {

using namespace std::chrono_literals;

/// What one frame shows, bottom to top, in design coordinates.
struct Frame {
    struct Item {
        std::string name;  ///< A picture's file, or a label's text.
        Point centre;
        float fontSize = 0;  ///< Zero for a picture.
        Colour colour{};
    };
    struct Stroke {
        Segment segment;
        Colour colour;
    };

    std::vector<Item> items;
    std::vector<Stroke> strokes;
    std::vector<Rect> tiles;
    float dimmed = 0;

    /// The topmost item of that name. Throws if there is none.
    const Item& operator[](const std::string& name) const;
};

/// Every board's scene factory, in the order of the level chain.
const std::vector<SceneFactory>& allBoards();

class GameDriver {
public:
    /// Starts the game as the platform does; the main menu is up.
    /// With `standInsWillDo`, the painter paints as the desktop's does, without waiting for
    /// pictures decoded anew for a grown window; and those wake the driver as they would wake the
    /// desktop's frame loop.
    explicit GameDriver(const std::filesystem::path& assets = WORDSEARCH_ASSETS,
                        bool standInsWillDo = false);

    Controller& controller() { return controller_; }
    void open(std::unique_ptr<Scene> scene);
    /// Shows what has changed, painted in no time, and lets time pass while it is on the screen.
    void advance(Duration elapsed);

    // Input, in design coordinates. A frame of no length follows each event.
    void press(Point point, TouchId finger = 0);
    void move(Point point, TouchId finger = 0);
    void lift(Point point, TouchId finger = 0);
    void tap(Point point);
    void tap(const char* picture) { tap(frame()[picture].centre); }
    void releaseKey();

    /// Goes down on the first cell and moves once into each, leaving the finger down.
    void trace(const std::vector<Cell>& cells);
    void drag(const std::vector<Cell>& cells);
    /// Finds every listed word by searching the grid for it.
    void solve();

    Frame frame();
    bool shows(const std::string& pictureOrText);
    bool lists(const std::string& word) { return shows(word); }
    std::vector<std::string> wordList();
    /// The board's letters, row by row; empty on a menu.
    std::vector<std::string> grid();
    Point centreOf(Cell cell);
    /// Where the grid spells the word.
    std::vector<Cell> pathOf(const std::string& word);
    /// The three clock labels, run together.
    std::string clock();

    /// Paints with the real painter. Pixels are 0xRRGGBB, counted from the top left.
    void paint();
    /// Readies a frame, as the window does before it has a surface to paint it on.
    void prepare() { painter_.prepare(controller_); }
    const std::vector<std::uint32_t>& screen() const { return pixels_; }
    /// Waits until no picture is being decoded or scaled.
    void waitForPictures() { pictureWorkers().waitUntilIdle(); }
    Workers& pictureWorkers() { return assets_.pictures().workers(); }
    PictureStore& pictures() { return assets_.pictures(); }
    /// Waits until a decoded picture wakes the driver; false if none does within `patience`.
    bool awaitWake();
    int wakes();
    std::uint32_t pixel(int x, int y) const { return pixels_.at(y * width_ + x) & 0xFFFFFFU; }

    /// What was logged since the last call.
    std::string takeLog();

private:
    Point toPixel(Point point);

    struct CapturedLog {
        ~CapturedLog() { std::clog.rdbuf(real); }
        std::ostringstream text;
        std::streambuf* real = std::clog.rdbuf(text.rdbuf());
    };

    // What wakes the desktop's loop, counted.
    struct Wakes {
        void wake();
        std::mutex mutex;
        std::condition_variable woken;
        int count = 0;
    };

    CapturedLog log_;
    Wakes wakes_;
    AssetFolder assets_;
    Painter painter_;
    Controller controller_{assets_};
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
};

}  // namespace wordsearch
