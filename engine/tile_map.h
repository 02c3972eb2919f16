// A node that shows a tile map, one unit to a pixel of its tiles, placed by its lower left corner.
#pragma once

#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/tmx.h"

namespace wordsearch {

class TileMap : public Node {
public:
    explicit TileMap(const std::string& file);

    /// Null when the map has no layer of that name.
    const TileLayerData* layer(std::string_view name) const;

private:
    void draw(Canvas& canvas) const override;
    /// The tile at a column and row that are counted from the corner with the least x and y.
    Rect tileAt(int column, int row) const;
    /// Where a tile, counted from the tile set's first, lies in its picture.
    Rect pictureTile(int tile) const;

    TileMapData map_;
    PictureHold tilesReady_;
};

}  // namespace wordsearch
