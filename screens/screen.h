// The pattern that every screen follows: how it is made, and how it places things.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/scene.h"

namespace wordsearch {

using SceneFactory = std::unique_ptr<Scene> (*)();

inline constexpr Size designSize{768, 1024};

/// The place at the design width divided by `a` and the design height divided by `b`.
constexpr Point at(double a, double b) {
    return {static_cast<float>(designSize.width / a), static_cast<float>(designSize.height / b)};
}

inline constexpr Point screenCentre = at(2, 2);

/// The typeface of every label.
inline constexpr auto labelTypeface = "Arial-BoldMT";

/// The pictures that fill a screen. The screens a tap before it ready them ahead.
namespace backdrop {
inline constexpr auto menu = "menubg.png";
inline constexpr auto help = "instructionpage.png";
inline constexpr auto levels = "levelbg.png";
inline constexpr auto board = "test.png";
inline constexpr auto finished = "levelfnished.png";
}  // namespace backdrop

// Where the menus stack their pictures.
inline constexpr int backgroundZ = 0;
inline constexpr int buttonZ = 1;

class Screen : public Layer {
public:
    void addPicture(const std::string& file, Point place, int z);
    /// The button sits in a group of its own, which stands at the origin.
    ButtonGroup& addButton(const std::string& file, Point place, int z,
                           PictureButton::Handler handler);
    /// A picture that fills the screen and keeps every touch from what lies beneath it.
    void addCover(const std::string& file, int z);
    Label& addLabel(const std::string& text, float size, Colour colour, Point place, int z);

    /// Readies the large pictures of screens that a tap could open from here, while this one
    /// stands. The small ones take less than a frame to ready when they are needed.
    void foresee(std::initializer_list<const char*> pictures);

protected:
    /// Leaves this screen at once for a new one.
    static void open(SceneFactory scene);

    /// Asks for an advertisement to be loaded.
    static void loadAdd();
    /// Asks for the advertisement to be shown.
    static void showIntertitialFinish();

private:
    /// What pressing a cover does: nothing.
    static void non(Node& /*pressed*/) {}

    std::vector<PictureHold> foreseen_;
};

/// Gives the screen class `Self`, derived from `Base`, its two factories.
template <class Self, class Base = Screen>
class ScreenClass : public Base {
public:
    using Base::Base;

    static std::unique_ptr<Self> create() {
        auto screen = std::make_unique<Self>();
        screen->init();
        return screen;
    }

    static std::unique_ptr<Scene> scene() {
        auto holder = std::make_unique<Scene>();
        holder->addChild(create());
        return holder;
    }
};

}  // namespace wordsearch
