// The pixels that the painter makes, and what becomes of files that it cannot use.
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "boards/easy/easy.h"
#include "boards/hard/hard.h"
#include "engine/tile_map.h"
#include "platform/desktop/frame_beat.h"
#include "platform/paint/shipped_files.h"
#include "shell/menuscene.h"
#include "tests/game_test.h"
#include "tests/good_map.h"

namespace wordsearch {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t blue = 0x0000FF;

// A copy of the assets to spoil, with a tile set of one red and one blue tile added.
struct ScratchAssets {
    ScratchAssets() {
        fs::copy(WORDSEARCH_ASSETS, folder);
        const Surface tiles(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 10));
        const Context context(cairo_create(tiles.get()));
        cairo_set_source_rgb(context.get(), 0, 0, 1);
        cairo_paint(context.get());
        cairo_set_source_rgb(context.get(), 1, 0, 0);
        cairo_rectangle(context.get(), 0, 0, 10, 10);
        cairo_fill(context.get());
        cairo_surface_write_to_png(tiles.get(), (folder / "tiles.png").c_str());
    }
    ~ScratchAssets() { fs::remove_all(folder); }

    void write(const char* file, std::string_view text) const {
        std::ofstream(folder / file) << text;
    }

    /// A picture of one colour, red at one pixel a unit and blue at two.
    void writeProbe(const char* picture) const {
        for (const int density : {1, 2}) {
            const Surface probe(
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20 * density, 10 * density));
            const Context context(cairo_create(probe.get()));
            cairo_set_source_rgb(context.get(), density == 1 ? 1 : 0, 0, density == 1 ? 0 : 1);
            cairo_paint(context.get());
            cairo_surface_write_to_png(probe.get(), fileAt(folder / picture, density).c_str());
        }
    }

    fs::path folder = fs::temp_directory_path() / ("wordsearch-test-" + std::to_string(getpid()));
};

struct Paint : testing::Test {
    // Paints the node alone, on black.
    void show(std::unique_ptr<Node> node, Size frame = designSize) {
        auto scene = std::make_unique<Scene>();
        scene->addChild(std::make_unique<DrawNode>(Segment{{0, 0}, {1, 1}}, 2000, black));
        scene->addChild(std::move(node));
        game.open(std::move(scene));
        game.controller().resize(frame);
        game.paint();
    }

    std::unique_ptr<TileMap> load(std::string_view map) {
        assets.write("map.tmx", map);
        return std::make_unique<TileMap>("map.tmx");
    }

    ScratchAssets assets;
    GameDriver game{assets.folder};
};

auto failsWith(const char* file, const char* cause) {
    using testing::HasSubstr;
    return testing::ThrowsMessage<AssetError>(testing::AllOf(HasSubstr(file), HasSubstr(cause)));
}

TEST_F(Paint, AStrokeIsEvenRoundEndedAndSmooth) {
    show(std::make_unique<DrawNode>(Segment{{100, 924}, {300, 724}}, 30, Colour{0, 0, 1, 0.5F}));
    for (int along = 81; along < 319; ++along) {
        ASSERT_NEAR(game.pixel(along, along), 0x80, 1) << along;
    }
    EXPECT_EQ(game.pixel(62, 98), 0U) << "the corner of a square end";
    int blended = 0;
    for (int x = 150; x < 250; ++x) blended += game.pixel(x, 200) > 0 && game.pixel(x, 200) < 0x7F;
    EXPECT_GE(blended, 2);
}

TEST_F(Paint, TextIsBoldCentredOnItsCapitalsAndSharpInAStretchedFrame) {
    auto label = std::make_unique<Label>("I", Font{"Arial-BoldMT", 100}, white);
    label->setPosition(screenCentre);
    show(std::move(label), {3072, 512});

    int stem = 0;
    int blurred = 0;
    for (int x = 1400; x < 1700; ++x) {
        stem += game.pixel(x, 256) == 0xFFFFFF;
        blurred += game.pixel(x, 256) % 0xFFFFFF != 0;
    }
    EXPECT_NEAR(stem, 57, 2) << "the regular face's stem is 37 pixels";
    EXPECT_LE(blurred, 2);
    for (const int y : {240, 271}) EXPECT_EQ(game.pixel(1536, y), 0xFFFFFFU);
    for (const int y : {237, 274}) EXPECT_EQ(game.pixel(1536, y), 0U);
}

TEST_F(Paint, TilesMeetWithoutSeamOrBleedAtAnyScale) {
    for (const float scale : {0.37F, 1.F, 3.33F, 17.77F}) {
        auto map = load(goodMap);
        EXPECT_TRUE(map->layer("Ground") && !map->layer("Sky"));
        map->setScale(scale, scale);
        show(std::move(map));

        const auto coloursAlong = [&](float height) {
            std::vector<std::uint32_t> row(768);
            const int y = 1023 - static_cast<int>(height * scale);
            for (int x = 0; x < 768; ++x) row[x] = game.pixel(x, y);
            row.erase(std::unique(row.begin(), row.end()), row.end());
            return row;
        };
        EXPECT_THAT(coloursAlong(15), testing::ElementsAre(red, blue, red, 0)) << scale;
        EXPECT_THAT(coloursAlong(5), testing::ElementsAre(blue, 0)) << scale;
    }
}

// The painter carries out only what changed since the last frame; what it shows must not differ by
// a pixel from what a painter that has shown nothing before makes of the same moment.
TEST(Repaint, EveryFrameOfABoardMatchesOnePaintedAfresh) {
    GameDriver game;
    const auto expectAsIfAfresh = [&](const char* moment) {
        game.paint();
        AssetFolder assets(WORDSEARCH_ASSETS);
        Painter fresh(assets);
        const Size frame = game.controller().view()->frameSize;
        const int width = static_cast<int>(frame.width);
        const int height = static_cast<int>(frame.height);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        fresh.paint(game.controller(), {pixels.data(), width, height, width * 4});
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                differing += (pixels[y * width + x] & 0xFFFFFFU) != game.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << moment;
    };

    game.open(hard1::scene());
    expectAsIfAfresh("opened");
    const std::vector<Cell> path = game.pathOf(game.wordList().front());
    game.trace({path.begin(), path.begin() + 2});
    expectAsIfAfresh("half a word dragged");
    for (const char* moment : {"a second later", "two seconds later"}) {
        game.advance(1s);
        expectAsIfAfresh(moment);
    }
    game.trace(path);
    expectAsIfAfresh("the word found");
    game.lift({});
    expectAsIfAfresh("the word gone from the list");
    game.controller().resize({500, 700});
    expectAsIfAfresh("shrunk");
    game.controller().resize({768, 1024});
    expectAsIfAfresh("grown back");

    game.solve();
    for (const char* moment : {"the panel comes", "the panel slides", "the panel stops"}) {
        expectAsIfAfresh(moment);
        game.advance(700ms);
    }
    game.tap("nextlevel.png");
    for (const char* moment : {"darkening", "dark", "brightening", "the next board"}) {
        game.advance(150ms);
        expectAsIfAfresh(moment);
    }
}

// Hidden layers and groups are not drawn, nor object layers that are hidden or empty; the whole
// layer may be CDATA; and margin and spacing move a tile within its picture. What Tiled leaves at
// its default changes nothing.
TEST_F(Paint, ATileMapIsDrawnAsTiledShowsIt) {
    constexpr std::uint32_t green = 0x00FF00;
    constexpr std::uint32_t white = 0xFFFFFF;
    // Two by two tiles of 10 pixels, with a magenta margin of 2 and spacing of 3 around them.
    {
        const Surface tiles(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 26, 25));
        const Context context(cairo_create(tiles.get()));
        cairo_set_source_rgb(context.get(), 1, 0, 1);
        cairo_paint(context.get());
        for (const auto& [x, y, colour] :
             {std::tuple{2, 2, red}, {15, 2, green}, {2, 15, blue}, {15, 15, white}}) {
            cairo_set_source_rgb(context.get(), (colour >> 16U & 0xFFU) / 255.,
                                 (colour >> 8U & 0xFFU) / 255., (colour & 0xFFU) / 255.);
            cairo_rectangle(context.get(), x, y, 10, 10);
            cairo_fill(context.get());
        }
        cairo_surface_write_to_png(tiles.get(), (assets.folder / "spaced.png").c_str());
    }
    constexpr std::string_view map = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="5" height="1"
     tilewidth="10" tileheight="10" infinite="0" nextlayerid="8">
 <tileset firstgid="5" name="spaced" tilewidth="10" tileheight="10" spacing="3" margin="2"
          tilecount="4" columns="2" backgroundcolor="#00ff00">
  <tileoffset x="0" y="0"/>
  <image source="spaced.png" width="26" height="25"/>
 </tileset>
 <!-- Green & then the tiles of the second row: "&" is plain text here. -->
 <layer id="1" name="Ground" width="5" height="1" opacity="1" offsetx="0.0">
  <data encoding="csv"><![CDATA[5,6,7,
8,0]]></data>
 </layer>
 <objectgroup id="2" name="Notes"/>
 <objectgroup id="3" name="Plans" visible="0">
  <object id="1" x="0" y="0" width="10" height="10"/>
 </objectgroup>
 <group id="4" name="Shown" opacity="1">
  <layer id="5" name="Cover" width="5" height="1" visible="0">
   <data encoding="base64" compression="zlib">eJxjZWBgYEXDAAFAABo=</data>
  </layer>
 </group>
 <group id="6" name="Hidden" visible="0">
  <layer id="7" name="Under" width="5" height="1">
   <data encoding="base64" compression="zstd">KLUv/QRYVQAAIAUAAAABACOOCMlKKJA=</data>
  </layer>
 </group>
</map>
)";
    for (const float scale : {1.F, 3.33F}) {
        auto tileMap = load(map);
        ASSERT_TRUE(tileMap->layer("Cover") && tileMap->layer("Under"));
        tileMap->setScale(scale, scale);
        show(std::move(tileMap));
        std::vector<std::uint32_t> row(768);
        for (int x = 0; x < 768; ++x) row[x] = game.pixel(x, 1023 - static_cast<int>(5 * scale));
        row.erase(std::unique(row.begin(), row.end()), row.end());
        EXPECT_THAT(row, testing::ElementsAre(red, green, blue, white, 0)) << scale;
    }
}

// The check at start reads the shipped maps as a board does, so that a map which could not be drawn
// ends the game before any board is played, naming the map, and the picture that it names.
TEST(ShippedMaps, ASpoiledMapIsRefusedAtStartWithItsName) {
    const auto nineLayers = [](std::string map) {
        const std::size_t start = map.find(" <layer");
        const std::string layer = map.substr(start, map.find("</map>") - start);
        for (int more = 0; more < 8; ++more) map.insert(start, layer);
        return map;
    };
    // Tile numbers that pass the largest int, as a board would draw them.
    const auto pastInt = [](std::string map) {
        map.replace(map.find(R"(firstgid="1")"), 12, R"(firstgid="2147483647")");
        std::string tiles;
        for (const char c : map.substr(map.find("<data"))) {
            tiles += c == '1' ? "2147483647" : c == '2' ? "2147483648" : std::string(1, c);
        }
        return map.replace(map.find("<data"), std::string::npos, tiles);
    };
    const auto change = [](std::string_view from, std::string_view to) {
        return [=](std::string map) { return map.replace(map.find(from), from.size(), to); };
    };
    const struct {
        const char* map;
        std::function<std::string(std::string)> spoil;
        const char* cause;
    } cases[] = {
        {"ewgame.tmx", pastInt, "tile numbers up to 2147483648 do not fit"},
        {"hardgame.tmx", nineLayers, "too many layers: more than 8"},
        // Tiled would stop at the map's end; an install padded so is damaged all the same.
        {"ewgame.tmx",
         [](const std::string& map) { return map + std::string(100, '\0') + "<not xml"; },
         "not well-formed XML at line 16, column 1"},
        {"mediumgame.tmx",
         [](std::string map) {
             return map.insert(map.find("<map"),
                               R"(<!DOCTYPE map [<!ATTLIST layer visible CDATA "0">]>)");
         },
         "a DOCTYPE with declarations of its own is not supported"},
        {"mediumgame.tmx", change("2,1,2", "2,1,2147483650"), "flipped tiles are not supported"},
        {"mediumgame.tmx", change("medium-tiles.png", "/dev/zero"),
         R"(its picture "/dev/zero" cannot be read: is not a regular file)"},
    };
    Workers workers(2);
    for (const auto& [map, spoil, cause] : cases) {
        const ScratchAssets assets;
        const fs::path file = assets.folder / map;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        assets.write(map, spoil(text.str()));
        EXPECT_THAT([&] { checkShippedFiles(assets.folder, workers); },
                    failsWith(file.c_str(), cause))
            << map << ": " << cause;
    }
}

// Whatever the folder is called and whatever a map names, a refusal at start is one line, every
// path in it escaped as a quote is.
TEST(ShippedMaps, ARefusalAtStartIsOneLineWhateverTheNames) {
    const std::string folderName = "wordsearch-test-" + std::to_string(getpid()) + "-new";
    const fs::path folder =
        fs::temp_directory_path() / (folderName + "\nline\t\x1B\xFF\u2028\u202E");
    const std::string shownFolder =
        (fs::temp_directory_path() / (folderName + R"(\nline\t\u001B\xFF\u2028\u202E)")).string();
    const auto cutInHalf = [](const fs::path& file) {
        fs::resize_file(file, fs::file_size(file) / 2);
    };
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        std::string line;
    } cases[] = {
        {"a picture that the map names and that is not there",
         [](const fs::path& assets) {
             std::stringstream text;
             text << std::ifstream(assets / "mediumgame.tmx").rdbuf();
             std::string map = text.str();
             const std::string_view picture = "medium-tiles.png";
             map.replace(map.find(picture), picture.size(), "x\u2028\u202E\u200B\uFEFF.png");
             std::ofstream(assets / "mediumgame.tmx") << map;
         },
         shownFolder +
             R"(/mediumgame.tmx: its picture "x\u2028\u202E\u200B\uFEFF.png" cannot be read: )"
             "No such file or directory"},
        {"a picture that the map names, cut short",
         [&](const fs::path& assets) { cutInHalf(assets / "medium-tiles.png"); },
         shownFolder + "/medium-tiles.png: damaged picture: cut short; named by " + shownFolder +
             "/mediumgame.tmx"},
        {"a button's picture, cut short",
         [&](const fs::path& assets) { cutInHalf(assets / "playbutton.png"); },
         shownFolder + "/playbutton.png: damaged picture: cut short"},
    };
    Workers workers(2);
    for (const auto& [what, spoil, line] : cases) {
        fs::remove_all(folder);
        fs::copy(WORDSEARCH_ASSETS, folder);
        spoil(folder);
        EXPECT_THAT([&] { checkShippedFiles(folder, workers); },
                    testing::ThrowsMessage<AssetError>(testing::StrEq(line)))
            << what;
    }
    fs::remove_all(folder);
}

// A window no larger than the design area takes the pictures at one pixel a unit, a larger one
// those at two; each drawn at its own size is shown as it is.
TEST_F(Paint, TakesTheFewestPixelsThatTheWindowNeeds) {
    assets.writeProbe("probe.png");

    const struct {
        Size frame;
        std::uint32_t colour;
    } cases[] = {{{768, 1024}, red},  {{700, 1024}, red},   {{769, 1024}, blue},
                 {{768, 1025}, blue}, {{1536, 2048}, blue}, {{3000, 3000}, blue}};
    for (const auto& [frame, colour] : cases) {
        auto picture = std::make_unique<Picture>("probe.png");
        picture->setPosition(screenCentre);
        show(std::move(picture), frame);
        EXPECT_EQ(game.pixel(static_cast<int>(frame.width / 2), static_cast<int>(frame.height / 2)),
                  colour)
            << frame.width << " by " << frame.height;
    }
    EXPECT_EQ(densityFor({768, 1024}, designSize), 1);
    EXPECT_EQ(densityFor({769, 1024}, designSize), 2);
}

// Scaled pictures, see-through parts and all, look as they do at their own size.
TEST(Scaling, ShowsAPictureAtAnySizeOfWindow) {
    GameDriver game;
    game.open(HelloWorld::scene());
    const Point insideTheFrame{80, 640};
    const auto colourAt = [&](Size frame) {
        game.controller().resize(frame);
        game.paint();
        const int x = static_cast<int>(insideTheFrame.x * frame.width / designSize.width);
        const int y = static_cast<int>((designSize.height - insideTheFrame.y) * frame.height /
                                       designSize.height);
        return game.pixel(x, y);
    };
    const std::uint32_t own = colourAt(designSize);
    const auto near = [own](std::uint32_t colour) {
        for (const int shift : {0, 8, 16}) {
            const int difference = static_cast<int>((colour >> shift) & 0xFFU) -
                                   static_cast<int>((own >> shift) & 0xFFU);
            if (std::abs(difference) > 8) return false;
        }
        return true;
    };
    for (const Size frame : {Size{700, 933}, Size{1000, 1333}, Size{300, 1000}}) {
        EXPECT_TRUE(near(colourAt(frame))) << frame.width << " by " << frame.height;
    }
}

// Until the pictures that a grown window needs are decoded, it shows those it has, scaled up; and
// the frame loop, which rests meanwhile, is woken once they can replace them. Woken before the
// next frame is due, it waits for that frame alone, and paints it with no other event.
TEST(StandIns, ShowWhatTheWindowHadUntilTheSharperPicturesAreDecodedAndThenWake) {
    const ScratchAssets assets;
    assets.writeProbe("probe.png");
    GameDriver game(assets.folder, true);
    auto scene = std::make_unique<Scene>();
    scene->addChild(std::make_unique<Picture>("probe.png")).setPosition(screenCentre);
    game.open(std::move(scene));
    game.paint();
    EXPECT_EQ(game.pixel(384, 512), red);

    // With every worker kept busy, nothing new is decoded. Should the painter wait for it all the
    // same, the workers give up in the end, and the test fails rather than hangs.
    Gate gate;
    const std::array busy{gate.hold(game.pictureWorkers(), Priority::Shown),
                          gate.hold(game.pictureWorkers(), Priority::Shown),
                          gate.hold(game.pictureWorkers(), Priority::Shown),
                          gate.hold(game.pictureWorkers(), Priority::Shown)};
    // The frame loop's beat, with time driven by hand.
    FrameBeat beat;
    const Duration interval = std::chrono::milliseconds(16);
    const FrameBeat::Clock::time_point start{std::chrono::seconds(100)};
    const auto owed = [&] {
        return game.controller().needsPaint() || game.pictures().canSharpen();
    };
    game.controller().resize({1536, 2048});
    ASSERT_TRUE(beat.takeFrame(start, interval));
    game.paint();
    EXPECT_EQ(game.pixel(768, 1024), red) << "a stand-in";
    EXPECT_FALSE(game.pictures().canSharpen());
    EXPECT_EQ(game.wakes(), 0);
    EXPECT_EQ(beat.wakeAt(std::nullopt, owed()), std::nullopt) << "it rests until woken";

    gate.open();
    ASSERT_TRUE(game.awaitWake()) << "a decoded picture that a frame waits for wakes the loop";
    EXPECT_TRUE(game.pictures().canSharpen()) << "once the frame can use it";
    EXPECT_FALSE(beat.takeFrame(start + interval / 4, interval)) << "woken before the frame is due";
    EXPECT_EQ(beat.wakeAt(std::nullopt, owed()), start + interval) << "then waits for it alone";
    EXPECT_TRUE(beat.takeFrame(start + interval, interval));
    game.paint();
    EXPECT_EQ(game.pixel(768, 1024), blue);
}

// A frame that fails part way, on a picture that cannot be decoded, ends as any other: the next
// takes nothing of it.
TEST(Pictures, AFailedFrameLeavesNothingToTheNext) {
    const ScratchAssets assets;
    assets.writeProbe("probe.png");
    assets.writeProbe("broken.png");
    const fs::path broken = assets.folder / "broken.png";
    fs::resize_file(broken, fs::file_size(broken) / 2);
    GameDriver game(assets.folder);
    auto scene = std::make_unique<Scene>();
    scene->addChild(std::make_unique<Picture>("probe.png")).setPosition(screenCentre);
    scene->addChild(std::make_unique<Picture>("broken.png")).setPosition(at(4, 4));
    game.open(std::move(scene));
    EXPECT_THROW(game.paint(), AssetError);

    assets.writeProbe("broken.png");
    game.controller().resize({1536, 2048});
    game.paint();
    EXPECT_EQ(game.pixel(768, 1024), blue) << "decoded for this frame, not chosen by the last";
}

// A large picture of the screen a tap away is decoded while this one rests, where the window needs
// it at two pixels a unit. At one, it decodes within a frame, and waits until its screen opens.
TEST(Foresight, ReadiesTheLargePicturesOfTheScreensATapAway) {
    const struct {
        Size frame;
        const char* removed;
        bool shown;
    } cases[] = {{{1536, 2048}, "instructionpage@2x.png", true},
                 {{768, 1024}, "instructionpage.png", false}};
    for (const auto& [frame, removed, shown] : cases) {
        const ScratchAssets assets;
        GameDriver game(assets.folder);
        game.controller().resize(frame);
        game.paint();
        game.open(menuscene::scene());  // Made at two pixels a unit, it foresees the help page.
        game.paint();
        game.waitForPictures();
        fs::remove(assets.folder / removed);
        game.tap("instructionbutton.png");
        if (shown) {
            EXPECT_NO_THROW(game.paint()) << removed;
        } else {
            EXPECT_THROW(game.paint(), AssetError) << removed;
        }
    }
}

// Either density may be damaged: the one the window needs is found out when it is painted.
TEST(Pictures, ABadPictureIsRefusedWithItsNameAndTheCause) {
    const auto cutInHalf = [](const fs::path& file) {
        fs::resize_file(file, fs::file_size(file) / 2);
    };
    const struct {
        const char* file;
        std::function<void(const fs::path&)> spoil;
        Size window;
        const char* cause;
    } cases[] = {
        {"playbutton.png", cutInHalf, designSize, "damaged picture"},
        {"playbutton.png", [](const fs::path& file) { fs::remove(file); }, designSize,
         "No such file"},
        {"playbutton@2x.png", cutInHalf, {769, 1024}, "damaged picture"},
        {"playbutton@2x.png",
         [](const fs::path& file) {
             fs::copy_file(file.parent_path() / "menu.png", file,
                           fs::copy_options::overwrite_existing);
         },
         {1536, 2048},
         "400 by 106 pixels, where 800 by 212 belong"},
    };
    for (const auto& damage : cases) {
        const ScratchAssets assets;
        damage.spoil(assets.folder / damage.file);
        const auto paintTheMenu = [&] {
            GameDriver game(assets.folder);
            game.controller().resize(damage.window);
            game.paint();
        };
        const std::string file = assets.folder / damage.file;
        EXPECT_THAT(paintTheMenu, failsWith(file.c_str(), damage.cause)) << damage.cause;
    }
}

}  // namespace
}  // namespace wordsearch
