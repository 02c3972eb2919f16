// A bare peer for the start-up figure: an SDL window showing one PNG, painted with Cairo onto the
// window's surface as the game paints its frames. What the game takes beyond this is its own.
#include <SDL.h>
#include <cairo.h>

#include <cstdio>

namespace {

void paint(SDL_Window* window, cairo_surface_t* picture) {
    SDL_Surface* frame = SDL_GetWindowSurface(window);
    if (!frame) return;
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(frame->pixels),
                                            CAIRO_FORMAT_RGB24, frame->w, frame->h, frame->pitch);
    cairo_t* cairo = cairo_create(target);
    cairo_set_source_surface(cairo, picture, 0, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_bare PICTURE.png\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // As the game does on X11.

    cairo_surface_t* picture = cairo_image_surface_create_from_png(argv[1]);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "window_bare: cannot read %s\n", argv[1]);
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          cairo_image_surface_get_width(picture),
                                          cairo_image_surface_get_height(picture), 0);
    if (!window) {
        std::fprintf(stderr, "window_bare: %s\n", SDL_GetError());
        return 1;
    }
    paint(window, picture);
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            paint(window, picture);
        }
    }
    cairo_surface_destroy(picture);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
