// Owning pointers to Cairo's objects.
#pragma once

#include <cairo.h>

#include "platform/handle.h"

namespace wordsearch {

using Surface = Handle<cairo_surface_t, cairo_surface_destroy>;
using Context = Handle<cairo_t, cairo_destroy>;
using ScaledFont = Handle<cairo_scaled_font_t, cairo_scaled_font_destroy>;

}  // namespace wordsearch
