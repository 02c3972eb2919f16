// A small tile map that the reader takes: three by two tiles of a picture of two, "tiles.png",
// which each test that reads it makes or fakes.
#pragma once

#include <string_view>

namespace wordsearch {

constexpr std::string_view goodMap = R"(
<map orientation="orthogonal" width="3" height="2" tilewidth="10" tileheight="10" infinite="0">
 <tileset firstgid="1" tilewidth="10" tileheight="10" tilecount="2" columns="2">
  <image source="tiles.png"/>
 </tileset>
 <layer name="Ground" width="3" height="2"><data encoding="csv">
1,2,1,
2,2,0
</data></layer>
</map>)";

}  // namespace wordsearch
