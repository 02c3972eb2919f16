// Draws a tile map as a board shows it, with the game's own reader and painter, into a PNG file:
// a pixel for each pixel of its tiles, at one pixel a unit, on black where it has no tile.
#include <cairo.h>

#include <filesystem>
#include <iostream>
#include <vector>

#include "engine/controller.h"
#include "engine/tile_map.h"
#include "platform/paint/painter.h"

using namespace wordsearch;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: draw_map MAP.tmx PICTURE.png\n";
        return 2;
    }
    const std::filesystem::path map = std::filesystem::absolute(argv[1]);
    try {
        AssetFolder assets(map.parent_path());
        Controller controller(assets);
        auto tileMap = std::make_unique<TileMap>(map.filename());
        const Size size = tileMap->size();
        controller.setView(View{"map", size});
        auto scene = std::make_unique<Scene>();
        scene->addChild(std::move(tileMap));
        controller.runScene(std::move(scene));

        const int width = static_cast<int>(size.width);
        const int height = static_cast<int>(size.height);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        Painter(assets).paint(controller, {pixels.data(), width, height, width * 4});
        const Surface picture(
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                CAIRO_FORMAT_RGB24, width, height, width * 4));
        if (cairo_surface_write_to_png(picture.get(), argv[2]) != CAIRO_STATUS_SUCCESS) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
    } catch (const AssetError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
