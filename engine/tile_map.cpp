/*
 * Reads the map and takes a hold on its picture once, in the constructor, then draws the visible
 * layers in file order from that data. Drawing turns each place in a layer into a rectangle in the
 * picture and one in the node.
 */
#include "engine/tile_map.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/controller.h"

namespace wordsearch {

TileMap::TileMap(const std::string& file) : map_(readTmx(Controller::instance().assets(), file)) {
    tilesReady_ = Controller::instance().assets().hold(map_.tileSet.picture, Need::Shown);
    // One column and row past the last tile, so its origin is the map's full size.
    const Point corner = tileAt(map_.columns, map_.rows).origin;
    setSize({corner.x, corner.y});
}

const TileLayerData* TileMap::layer(std::string_view name) const {
    const auto found = std::ranges::find(map_.layers, name, &TileLayerData::name);
    // Points into map_, so it lasts no longer than this node; of layers with the same name, the
    // first is found.
    return found == map_.layers.end() ? nullptr : &*found;
}

void TileMap::draw(Canvas& canvas) const {
    const TileSet& set = map_.tileSet;
    for (const TileLayerData& layer : map_.layers) {
        if (!layer.visible) continue;
        for (int place = 0; place < std::ssize(layer.tiles); ++place) {
            // Zero marks an empty place.
            if (layer.tiles[place] == 0) continue;
            // Layers list the top row first, while tileAt() counts from the bottom: with 3 columns
            // and 2 rows, place 4 lands in column 1, row 0.
            canvas.drawTile(set.picture, pictureTile(layer.tiles[place] - set.firstTile),
                            tileAt(place % map_.columns, map_.rows - 1 - place / map_.columns));
        }
    }
}

Rect TileMap::tileAt(int column, int row) const {
    return {
        {static_cast<float>(column * map_.tileWidth), static_cast<float>(row * map_.tileHeight)},
        {static_cast<float>(map_.tileWidth), static_cast<float>(map_.tileHeight)}};
}

Rect TileMap::pictureTile(int tile) const {
    const TileSet& set = map_.tileSet;
    // With margin 1, spacing 2, 4 columns and tiles 16 wide, tile 5 is in column 1, at x = 1 + 18
    // = 19.
    const int x = set.margin + tile % set.columns * (map_.tileWidth + set.spacing);
    const int y = set.margin + tile / set.columns * (map_.tileHeight + set.spacing);
    return {{static_cast<float>(x), static_cast<float>(y)},
            {static_cast<float>(map_.tileWidth), static_cast<float>(map_.tileHeight)}};
}

}  // namespace wordsearch
