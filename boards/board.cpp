/*
 * Builds a playable board from a Level table and turns touches into strokes, struck-out words and,
 * once the last word is found, the finish panel. init must run before the first tick, because it
 * creates the clock the tick uses. touchMoved finds the letters under the finger by index, and
 * that one index serves letterlabel, the drag stroke's centres and cellAt. The Level is held by
 * reference, so it must outlive the board.
 */
#include "boards/board.h"

#include "engine/log.h"
#include "screens/ways_back.h"

namespace wordsearch {
namespace {

// Clock::timer adds one second for each tick, so this must stay at one second for the shown time
// to be right.
constexpr std::chrono::seconds tickInterval{1};
constexpr std::chrono::seconds slideTime{1};
constexpr float strokeRadius = 30;
constexpr Colour dragColour{1, 0, 1, 0.5F};
// No word label may carry this tag, or removing the drag stroke could take the label instead;
// labelTag steers clear of it.
constexpr int dragStrokeTag = 1;
constexpr float timeTakenSize = 40;

// Cells count from 1 and indices from 0, row by row: with size 5, index 7 gives row 7 / 5 + 1 = 2
// and column 7 % 5 + 1 = 3.
Cell cellAt(const Layout::Grid& grid, int index) {
    return {index / grid.size + 1, index % grid.size + 1};
}

Point centreOf(const Layout::Grid& grid, Cell cell) {
    return at(grid.columns[cell.column - 1], grid.rows[cell.row - 1]);
}

std::vector<Point> cellCentres(const Layout::Grid& grid) {
    const int count = grid.size * grid.size;
    std::vector<Point> centres(count);
    for (int index = 0; index < count; ++index)
        centres[index] = centreOf(grid, cellAt(grid, index));
    return centres;
}

}  // namespace

Board::Board(const Level& level)
    : level_(level), words_(level.words), stroke_(cellCentres(level.layout.grid), level.hitOrder) {}

void Board::init() {
    if (level_.ads == Ads::LoadAndShow) loadAdd();
    addScenery();
    addLetters();
    addWordList();

    const Layout::Header& header = level_.layout.header;
    // The clock must exist before the tick is scheduled, since the callback uses clock_ without
    // testing it.
    clock_.emplace(*this, header);
    addLabel(level_.number, header.textSize, white, header.levelNumber, z::header);
    schedule(tickInterval, [this] { clock_->timer(); });
    // The top button leads to the main menu, and the last word to the finish panel.
    foresee({backdrop::menu, backdrop::finished});
}

void Board::addScenery() {
    const Layout& layout = level_.layout;
    const Layout::Header& header = layout.header;
    addPicture(backdrop::board, screenCentre, z::background);
    for (const auto& [file, place] : {layout.frame, header.clockBadge, header.levelBadge}) {
        addPicture(file, place, z::background);
    }
    addButton(header.topButton.file, header.topButton.place, header.topButtonZ, keyBackClicked);

    TileMap& tilemap = addChild(std::make_unique<TileMap>(layout.tiles.file), z::tiles);
    tilemap.setAnchorPoint(layout.tiles.anchor);
    tilemap.setScale(layout.tiles.scale.x, layout.tiles.scale.y);
    tilelayer = tilemap.layer("Tile Layer 1");
}

void Board::addLetters() {
    const Layout::Grid& grid = level_.layout.grid;
    const Level::LetterSize& resized = level_.resizedLetter;
    for (int index = 0; index < grid.size * grid.size; ++index) {
        const Cell cell = cellAt(grid, index);
        const std::string text = std::string(grid.padding) + level_.letter(cell) + grid.padding;
        // One letter may have a size of its own: easy2 gives cell {4, 1}, index 15, size 60 where
        // the grid's is 65.
        const float size = cell == resized.cell ? resized.size : grid.letterSize;
        letterlabel.push_back(&addLabel(text, size, black, centreOf(grid, cell), z::text));
    }
}

void Board::addWordList() {
    const Layout::WordList& list = level_.layout.words;
    // The slot runs to the layout's count, so the level needs at least that many words. A word's
    // own look wins over the list's entry for its slot.
    for (int slot = 0; slot < list.count; ++slot) {
        const Word& word = level_.words[slot];
        Label& wordlabel =
            addLabel(std::string(word.text), word.look.size.value_or(list.textSize), white,
                     word.look.place.value_or(list.places[slot]), word.look.z.value_or(z::text));
        wordlabel.setTag(labelTag(slot));
    }
}

// The letter under a finger that has only gone down is not met; it counts from the first move.
bool Board::touchBegan(Point point) {
    stroke_.touchDown(point);
    return true;
}

void Board::touchMoved(Point movepoint) {
    // The loop goes on after a match, so where label boxes overlap one move can count for several
    // letters.
    for (int index = 0; index < std::ssize(letterlabel); ++index) {
        if (!letterlabel[index]->boundingBox().contains(movepoint)) continue;
        if (const auto segment = stroke_.hit(index, movepoint)) drawline(*segment);
        for (const int slot : words_.meet(cellAt(level_.layout.grid, index))) strikeOut(slot);
    }
}

// All fingers share one drag, so the first to lift ends it.
void Board::touchEnded(Point /*point*/) {
    removeChildByTag(dragStrokeTag);
    stroke_.endDrag();
    words_.endDrag();

    // The label loop runs after finish, so the last word's label goes too.
    if (wordsFound() == std::ssize(level_.words)) finish();
    for (int slot = 0; slot < std::ssize(level_.words); ++slot) {
        if (words_.isFound(slot)) removeChildByTag(labelTag(slot));
    }
    if (level_.logsFoundCount) logDebug("%d", wordsFound());
}

void Board::drawline(Segment segment) {
    removeChildByTag(dragStrokeTag);
    auto linenode = std::make_unique<DrawNode>(segment, strokeRadius, dragColour);
    addChild(std::move(linenode), z::strokes).setTag(dragStrokeTag);
}

// The strike runs between cell centres, not where the finger went. It is given no tag, unlike the
// drag stroke that touchEnded removes.
void Board::strikeOut(int slot) {
    const Layout& layout = level_.layout;
    const Word& word = level_.words[slot];
    const Segment path{centreOf(layout.grid, word.first), centreOf(layout.grid, word.last())};
    const Colour colour = word.look.colour.value_or(layout.words.colours[slot]);
    addChild(std::make_unique<DrawNode>(path, strokeRadius, colour), z::strokes);
}

// Words carry their number in the list. The drag stroke has the first one's, so it goes last.
int Board::labelTag(int slot) const {
    // With a count of 8, slot 0 gets tag 9 and slots 1 to 7 get tags 2 to 8, so no two labels
    // share a tag and none has 1.
    return (slot == 0 ? level_.layout.words.count : slot) + 1;
}

void Board::finish() {
    // Freezes the clock, the grid and the keys. The buttons are children, and stay live.
    pause();
    addCover(backdrop::finished, z::panel);

    // Each button sits low in its group, and it is the group that slides.
    const auto slideIn = [this](const char* file, Segment path, PictureButton::Handler handler) {
        ButtonGroup& group = addButton(file, at(2, 50), z::panel, std::move(handler));
        group.setPosition(path.from);
        group.moveTo(path.to, slideTime);
    };
    constexpr Point fromBelow{0, 0};
    constexpr Point fromTheRight = screenCentre;
    slideIn("nextlevel.png", {fromBelow, at(240, 2)}, [this](Node& it) { nextscene(it); });
    slideIn("replay.png", {fromTheRight, at(240, 2.6)}, [this](Node& it) { replay(it); });
    slideIn("menu.png", {fromBelow, at(240, 3.8)}, keyBackClicked);

    addLabel("Time Taken  : ", timeTakenSize, white, at(3, 1.6), z::timeTaken);
    if (level_.ads != Ads::None) showIntertitialFinish();
    // The clock's own labels move onto the panel; ticking has stopped, so they show the final
    // time.
    clock_->placeLabels(at(1.7, 1.6), at(1.55, 1.6), at(1.43, 1.6));
}

void Board::keyBackClicked(Node& /*pressed*/) {
    open(mainMenu);
}

void Board::replay(Node& /*pressed*/) const {
    open(level_.again);
}

void Board::nextscene(Node& /*pressed*/) const {
    open(level_.next);
}

}  // namespace wordsearch
