// A Tiled extension: export formats "tmx-csv", "tmx-base64", "tmx-zlib", "tmx-gzip", "tmx-zstd"
// and "tmx-xml", each Tiled's own TMX writer after the map's layer format is set as in its Map
// Properties. The map that an export hands over may not be changed, so the map is read anew, from
// NAME.tmx beside the target NAME.FORMAT.tmx.
const layerFormats = {
  csv: TileMap.CSV,
  base64: TileMap.Base64,
  zlib: TileMap.Base64Zlib,
  gzip: TileMap.Base64Gzip,
  zstd: TileMap.Base64Zstandard,
  xml: TileMap.XML,
};

for (const name of Object.keys(layerFormats)) {
  tiled.registerMapFormat("tmx-" + name, {
    name: "Tiled map, layers in " + name,
    extension: name + ".tmx",
    write: function (exported, fileName) {
      const source = fileName.replace(/\.[a-z0-9]+\.tmx$/, ".tmx");
      const map = tiled.mapFormat("tmx").read(source);
      map.layerDataFormat = layerFormats[name];
      return tiled.mapFormat("tmx").write(map, fileName) || undefined;
    },
  });
}
