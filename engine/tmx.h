// Reads tile maps in the TMX format: orthogonal, with one embedded tile set, and layers in CSV or
// base64, plain or compressed by zlib, gzip or zstd, but not in Tiled's deprecated <tile> elements.
// A map is either read as Tiled 1.8 shows it or refused in one line, naming what it uses that
// cannot be drawn, or what Tiled would read otherwise or not at all; XML that is not well-formed is
// refused as the XML parser judges it, where it says.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

namespace wordsearch {

struct TileSet {
    std::string picture;
    int firstTile = 1;  ///< The number by which layers name the picture's top left tile.
    int columns = 0;
    int count = 0;
    int margin = 0;   ///< Pixels around the tiles at the picture's top and left.
    int spacing = 0;  ///< Pixels between neighbouring tiles.
};

struct TileLayerData {
    std::string name;
    bool visible = true;     ///< Neither it nor a group around it is hidden.
    std::vector<int> tiles;  ///< Row by row from the top left; 0 where there is no tile.
};

struct TileMapData {
    int columns = 0;
    int rows = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    TileSet tileSet;
    std::vector<TileLayerData> layers;  ///< The tile layers, those in groups too, in drawing order.
};

/// Throws AssetError, naming the file by its full path, unless the whole map can be drawn and is
/// no larger than a game's board could ever be. Reads nothing but the map and its picture's size.
TileMapData readTmx(Assets& assets, const std::string& file);

}  // namespace wordsearch
