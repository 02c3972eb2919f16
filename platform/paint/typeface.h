// A system font, measured without hinting so that text takes the same room at every window size.
#pragma once

#include <string>

#include "platform/paint/cairo_handles.h"

namespace wordsearch {

/// Reads the system's font configuration, once in the process, on the thread that starts the game
/// and before any other thread of it; the fonts that it lists are read by the first Typeface, away
/// from the frames. Short of memory, fontconfig leaves out what it could not read, says so on
/// standard error, and goes on with a configuration that crashes it later, which standard error
/// alone tells: the game throws instead, saying so.
void readFontConfiguration();

class Typeface {
public:
    /// Takes a name such as "Arial-BoldMT". Throws AssetError when no font can stand for it, or
    /// when the file that fontconfig offers for it cannot be read.
    explicit Typeface(const std::string& name);

    /// Both in ems.
    double width(const std::string& text) const;
    double capitalHeight() const { return capitalHeight_; }

    /// Fills the text's outlines from the origin, with y downward.
    void draw(cairo_t* context, const std::string& text, double size) const;

private:
    cairo_text_extents_t measure(const char* text) const;

    Handle<cairo_font_options_t, cairo_font_options_destroy> options_;
    ScaledFont ruler_;
    double capitalHeight_ = 0;
};

}  // namespace wordsearch
