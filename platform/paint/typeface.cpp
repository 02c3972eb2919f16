#include "platform/paint/typeface.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/mman.h>
#include FT_FREETYPE_H

#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/assets.h"
#include "platform/standard_error.h"

namespace wordsearch {
namespace {

using Pattern = Handle<FcPattern, FcPatternDestroy>;

// Large enough that the font's rounding is lost in it.
constexpr double rulerSize = 1000;

constexpr auto noFont = "no usable font; install Liberation Sans";
constexpr auto outOfMemory = "out of memory";

// The configuration that readFontConfiguration read, until the first font is looked for.
std::mutex configurationMutex;
bool configurationRead = false;
FcConfig* configurationToUse = nullptr;

// What fontconfig, or expat beneath it, says where memory ran out as it read its files.
bool saysOutOfMemory(std::string_view said) {
    return said.find("out of memory") != std::string_view::npos ||
           said.find("cannot get parse buffer") != std::string_view::npos;
}

// Scans the folders that the configuration names, which may take long; the first font waits.
void useFontConfiguration(const std::string& name) {
    const std::scoped_lock lock(configurationMutex);
    FcConfig* const configuration = std::exchange(configurationToUse, nullptr);
    if (!configuration) return;
    const bool built = FcConfigBuildFonts(configuration) && FcConfigSetCurrent(configuration);
    FcConfigDestroy(configuration);  // The current one holds it.
    if (!built) throw AssetError(name, outOfMemory);
}

// Room that fontconfig may need as it looks for a font: it does not check every allocation as it
// substitutes, and where one fails it crashes. More than it takes, by far.
constexpr std::size_t searchRoom = 2 << 20;

bool hasRoomToSearch() {
    void* const room = mmap(nullptr, searchRoom, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return false;
    munmap(room, searchRoom);
    return true;
}

// Asked for "Arial-BoldMT" as it stands, fontconfig answers with a regular face. It needs the
// family and the weight apart.
Pattern findFont(const std::string& name) {
    useFontConfiguration(name);
    if (!hasRoomToSearch()) throw AssetError(name, outOfMemory);
    const std::string family = name.substr(0, name.find('-'));
    const std::string query = family + (name.find("-Bold") == std::string::npos ? "" : ":bold");
    const Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str())));
    if (!wanted) throw AssetError(name, outOfMemory);
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result{};
    Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
    if (!found && result == FcResultOutOfMemory) throw AssetError(name, outOfMemory);
    return found;
}

// Cairo gives the one status "no memory" for a font file that FreeType cannot open for any reason,
// so FreeType is asked itself: a file that opens now failed in Cairo for want of memory.
bool outOfMemoryFor(const char* file, int index) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return true;
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(library, file, index, &face);
    if (error == 0) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return error == 0 || error == FT_Err_Out_Of_Memory;
}

}  // namespace

void readFontConfiguration() {
    const std::scoped_lock lock(configurationMutex);
    if (configurationRead) return;
    FcConfig* configuration = nullptr;
    bool parsed = false;
    std::string said;
    {
        TakenStandardError taken;
        configuration = FcConfigCreate();
        parsed = configuration && FcConfigParseAndLoad(configuration, nullptr, FcTrue);
        said = taken.restore();
    }
    if (!configuration || saysOutOfMemory(said)) {
        if (configuration) FcConfigDestroy(configuration);
        throw std::runtime_error("out of memory to read the system's font configuration");
    }
    TakenStandardError::giveBack(said);
    configurationRead = true;
    // Without a configuration of its own, fontconfig falls back on one that it knows.
    if (!parsed) {
        FcConfigDestroy(configuration);
        return;
    }
    configurationToUse = configuration;
}

Typeface::Typeface(const std::string& name) : options_(cairo_font_options_create()) {
    cairo_font_options_set_antialias(options_.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options_.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options_.get(), CAIRO_HINT_METRICS_OFF);

    const Pattern font = findFont(name);
    if (!font) throw AssetError(name, noFont);
    const Handle<cairo_font_face_t, cairo_font_face_destroy> face(
        cairo_ft_font_face_create_for_pattern(font.get()));
    cairo_matrix_t size;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&size, rulerSize, rulerSize);
    cairo_matrix_init_identity(&identity);
    ruler_.reset(cairo_scaled_font_create(face.get(), &size, &identity, options_.get()));
    capitalHeight_ = measure("H").height / rulerSize;
    if (capitalHeight_ > 0) return;

    // A file that the font cache still lists may since have been damaged or cut short; one that is
    // sound may not fit in what memory is left.
    const cairo_status_t status = cairo_scaled_font_status(ruler_.get());
    FcChar8* file = nullptr;
    int index = 0;
    if (status != CAIRO_STATUS_SUCCESS &&
        FcPatternGetString(font.get(), FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(font.get(), FC_INDEX, 0, &index);
        if (status == CAIRO_STATUS_NO_MEMORY &&
            outOfMemoryFor(reinterpret_cast<const char*>(file), index)) {
            throw AssetError(name, outOfMemory);
        }
        throw AssetError(reinterpret_cast<const char*>(file),
                         "cannot be read as a font, and fontconfig offers it for " + name);
    }
    if (status == CAIRO_STATUS_NO_MEMORY) throw AssetError(name, outOfMemory);
    throw AssetError(name, noFont);
}

double Typeface::width(const std::string& text) const {
    return measure(text.c_str()).x_advance / rulerSize;
}

void Typeface::draw(cairo_t* context, const std::string& text, double size) const {
    // Outlines of one size serve every window. Cairo would keep glyphs for each size it has seen.
    cairo_save(context);
    cairo_identity_matrix(context);
    cairo_set_scaled_font(context, ruler_.get());
    cairo_text_path(context, text.c_str());
    const Handle<cairo_path_t, cairo_path_destroy> outlines(cairo_copy_path(context));
    cairo_new_path(context);
    cairo_restore(context);

    cairo_scale(context, size / rulerSize, size / rulerSize);
    cairo_append_path(context, outlines.get());
    cairo_fill(context);
}

cairo_text_extents_t Typeface::measure(const char* text) const {
    cairo_text_extents_t extents{};
    cairo_scaled_font_text_extents(ruler_.get(), text, &extents);
    return extents;
}

}  // namespace wordsearch
