/*
 * Touches, keys and elapsed time go to the controller in pixel coordinates, and what it shows is
 * read back by painting onto a canvas that records calls instead of filling pixels. Each input
 * ends in advance(0s), so its effect is settled before the next one. The readers record a new
 * frame whenever they are called, so they follow the scene as it stands. Solving joins the two
 * sides: it reads the words and the letters from such frames, finds each path and drags along it.
 * Only paint() goes through the real painter.
 */
#include "tests/game_driver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "boards/boards.h"
#include "engine/application.h"
#include "tests/patience.h"

namespace wordsearch {
namespace {

struct Recorder : Canvas {
    void setTransform(const Transform& transform) override { toDesign = transform; }
    void drawPicture(const std::string& file, Size size) override {
        frame.items.push_back({file, toDesign.apply(size.centre())});
    }
    void drawTile(const std::string& /*file*/, Rect /*source*/, Rect target) override {
        const Point origin = toDesign.apply(target.origin);
        // Both corners are transformed and subtracted, so that the size is scaled along with the
        // place.
        const Point extent = toDesign.apply(target.farCorner()) - origin;
        frame.tiles.push_back({origin, {extent.x, extent.y}});
    }
    void drawText(const std::string& text, const Font& font, Point centre, Colour colour) override {
        frame.items.push_back({text, toDesign.apply(centre), font.size, colour});
    }
    void drawSegment(Segment segment, float /*radius*/, Colour colour) override {
        frame.strokes.push_back({segment, colour});
    }
    void dim(float opacity) override { frame.dimmed = opacity; }

    Transform toDesign;
    Frame frame;
};

// Pictures carry no font size, so what stays are the black labels. They keep their drawing order,
// which grid() and centreOf() take to be row by row from the top left.
std::vector<Frame::Item> letters(Frame frame) {
    std::erase_if(frame.items,
                  [](const auto& item) { return item.fontSize == 0 || item.colour != black; });
    return frame.items;
}

// The grid is taken to be square: 100 letters give a side of 10, and none give 0. Rounding keeps
// an inexact root from being cut to the number below.
int sideOf(const std::vector<Frame::Item>& letters) {
    return static_cast<int>(std::lround(std::sqrt(letters.size())));
}

bool consistsOf(const std::string& text, const char* characters) {
    return text.find_first_not_of(characters) == std::string::npos;
}

bool spells(const std::vector<std::string>& grid, const Word& word) {
    // Rows and columns count from 1, and a word laid from a cell near the edge may run off the
    // grid, so each place is checked before it is used as an index.
    const auto inGrid = [&](int place) { return place >= 1 && place <= std::ssize(grid); };
    for (int i = 0; i < word.length(); ++i) {
        const auto [row, column] = word.cell(i);
        if (!inGrid(row) || !inGrid(column) || grid[row - 1][column - 1] != word.text[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

const Frame::Item& Frame::operator[](const std::string& name) const {
    // Searched from the back, since later items are drawn over earlier ones. The result points
    // into this frame and lives no longer than it.
    const auto found = std::find_if(items.rbegin(), items.rend(),
                                    [&](const Item& item) { return item.name == name; });
    if (found == items.rend()) throw std::out_of_range("the screen does not show " + name);
    return *found;
}

const std::vector<SceneFactory>& allBoards() {
    static const std::vector<SceneFactory> boards = [] {
        std::vector<SceneFactory> all;
        for (const auto& difficulty : boardsByDifficulty())
            all.insert(all.end(), difficulty.begin(), difficulty.end());
        return all;
    }();
    return boards;
}

GameDriver::GameDriver(const std::filesystem::path& assets, bool standInsWillDo)
    : assets_(assets, standInsWillDo ? std::function<void()>([this] { wakes_.wake(); })
                                     : std::function<void()>()),
      painter_(assets_) {
    startApplication();
    Application::instance().launch();
}

void GameDriver::Wakes::wake() {
    {
        const std::scoped_lock lock(mutex);
        ++count;
    }
    woken.notify_all();
}

// The count is never set back, so a wake that came before this call satisfies it at once.
bool GameDriver::awaitWake() {
    std::unique_lock lock(wakes_.mutex);
    return wakes_.woken.wait_for(lock, patience, [this] { return wakes_.count > 0; });
}

int GameDriver::wakes() {
    const std::scoped_lock lock(wakes_.mutex);
    return wakes_.count;
}

void GameDriver::advance(Duration elapsed) {
    // The recording is thrown away: this paint is for the controller's sake, and happens only when
    // it asks for one.
    if (controller_.needsPaint()) {
        Recorder screen;
        controller_.paint(screen);
    }
    // What any paint showed is now on the screen: time counts for it from here.
    controller_.advance(0s);
    controller_.advance(elapsed);
}

void GameDriver::open(std::unique_ptr<Scene> scene) {
    controller_.replaceScene(std::move(scene));
    advance(0s);
}

// Design coordinates rise from the bottom, pixels fall from the top. With a design of 768 by 1024
// and a frame half as large, (384, 900) becomes (192, 62).
Point GameDriver::toPixel(Point point) {
    const Size frame = controller_.view()->frameSize;
    return {point.x * (frame.width / designSize.width),
            (designSize.height - point.y) * (frame.height / designSize.height)};
}

void GameDriver::press(Point point, TouchId finger) {
    controller_.touchBegan(finger, toPixel(point));
    advance(0s);
}

void GameDriver::move(Point point, TouchId finger) {
    controller_.touchMoved(finger, toPixel(point));
    advance(0s);
}

void GameDriver::lift(Point point, TouchId finger) {
    controller_.touchEnded(finger, toPixel(point));
    advance(0s);
}

void GameDriver::tap(Point point) {
    press(point);
    lift(point);
}

void GameDriver::releaseKey() {
    controller_.keyReleased();
    advance(0s);
}

void GameDriver::trace(const std::vector<Cell>& cells) {
    press(centreOf(cells.front()));
    for (const Cell cell : cells) move(centreOf(cell));
}

void GameDriver::drag(const std::vector<Cell>& cells) {
    trace(cells);
    lift(centreOf(cells.back()));
}

void GameDriver::solve() {
    // The list is read once, before the first drag, so words leaving the screen as they are found
    // do not disturb the loop.
    for (const std::string& word : wordList()) drag(pathOf(word));
}

Frame GameDriver::frame() {
    Recorder recorder;
    controller_.paint(recorder);
    return std::move(recorder.frame);
}

bool GameDriver::shows(const std::string& pictureOrText) {
    return std::ranges::count(frame().items, pictureOrText, &Frame::Item::name) > 0;
}

std::vector<std::string> GameDriver::wordList() {
    std::vector<std::string> words;
    for (const Frame::Item& item : frame().items) {
        if (item.colour == white && consistsOf(item.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
            words.push_back(item.name);
        }
    }
    return words;
}

std::vector<std::string> GameDriver::grid() {
    const auto all = letters(frame());
    std::vector<std::string> rows(sideOf(all));
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The middle character is the letter, whether or not the label is padded: index 0 of "A",
        // 1 of " A ". With no letters the loop does not run, so there is no division by zero.
        rows[i / rows.size()] += all[i].name[all[i].name.size() / 2];
    }
    return rows;
}

Point GameDriver::centreOf(Cell cell) {
    const auto all = letters(frame());
    // In a grid of side 10, row 2 and column 3 give index 12. On a menu there are no letters, and
    // at() throws.
    return all.at((cell.row - 1) * sideOf(all) + cell.column - 1).centre;
}

std::vector<Cell> GameDriver::pathOf(const std::string& word) {
    const auto rows = grid();
    for (int row = 1; row <= std::ssize(rows); ++row) {
        for (int column = 1; column <= std::ssize(rows); ++column) {
            for (const Step step : {Right, Left, Up, Down, UpRight, UpLeft, DownRight, DownLeft}) {
                const Word candidate{word, {row, column}, step};
                if (!spells(rows, candidate)) continue;
                std::vector<Cell> path(word.size());
                for (int i = 0; i < candidate.length(); ++i) path[i] = candidate.cell(i);
                return path;
            }
        }
    }
    throw std::out_of_range("the grid does not hold " + word);
}

std::string GameDriver::clock() {
    const Frame shown = frame();
    auto digits = shown.items;
    const Point colon = shown[":"].centre;
    std::erase_if(digits, [&](const Frame::Item& item) {
        // Only labels within 60 units of the colon belong to the clock; other digits on the screen
        // are dropped. They are then sorted from left to right, as their drawing order need not be
        // their reading order.
        const Point offset = item.centre - colon;
        return !consistsOf(item.name, " :0123456789") || std::hypot(offset.x, offset.y) > 60;
    });
    std::ranges::sort(digits, {}, [](const Frame::Item& item) { return item.centre.x; });
    std::string text;
    for (const Frame::Item& item : digits) text += item.name;
    return text;
}

void GameDriver::paint() {
    const Size frame = controller_.view()->frameSize;
    const int height = static_cast<int>(frame.height);
    width_ = static_cast<int>(frame.width);
    pixels_.resize(static_cast<std::size_t>(width_) * height);
    // The last value is the length of a row in bytes, at four bytes a pixel. The buffer is resized
    // first, because resizing may move it.
    painter_.paint(controller_, {pixels_.data(), width_, height, width_ * 4});
}

std::string GameDriver::takeLog() {
    std::string text = log_.text.str();
    log_.text.str("");
    return text;
}

}  // namespace wordsearch
