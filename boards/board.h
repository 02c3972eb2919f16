// The screen on which a level is played. It lays out the level's table, hands each drag to the
// word tracker and the drag stroke, and turns their answers into nodes.
#pragma once

#include <optional>
#include <vector>

#include "boards/clock.h"
#include "boards/drag_stroke.h"
#include "boards/level.h"
#include "boards/word_tracker.h"
#include "engine/tile_map.h"
#include "screens/screen.h"

namespace wordsearch {

class Board : public Screen {
public:
    explicit Board(const Level& level);

    void init() override;
    int wordsFound() const { return words_.found(); }

private:
    void addScenery();
    void addLetters();
    void addWordList();

    bool touchBegan(Point point) override;
    void touchMoved(Point movepoint) override;
    void touchEnded(Point point) override;

    /// Shows the stroke that follows the finger, in place of the one before.
    void drawline(Segment segment);
    void strikeOut(int slot);
    int labelTag(int slot) const;
    void finish();

    /// The top button and the finish panel's menu button: back to the main menu.
    static void keyBackClicked(Node& pressed);
    /// The finish panel's replay button: this level afresh.
    void replay(Node& pressed) const;
    /// The finish panel's next-level button.
    void nextscene(Node& pressed) const;

    const Level& level_;
    WordTracker words_;
    DragStroke stroke_;
    std::optional<Clock> clock_;
    std::vector<Label*> letterlabel;           ///< The letters, row by row from the top left.
    const TileLayerData* tilelayer = nullptr;  ///< The tiles under them.
};

}  // namespace wordsearch
