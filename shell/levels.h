// The level select: three difficulties, each of which lays its five levels over the screen.
#pragma once

#include <array>

#include "shell/screen.h"

namespace wordsearch {

struct Layout;

class levels : public ScreenClass<levels> {
public:
    using Difficulty = std::array<SceneFactory, 5>;
    /// Every board, easy, medium and hard, each in the order of its levels.
    static const std::array<Difficulty, 3>& boards();

    void init() override;

private:
    void keyReleased() override;

    void easy(Node& pressed);
    void medium(Node& pressed);
    void hard(Node& pressed);
    /// The five boards of a difficulty, which share the layout.
    void addPanel(const Difficulty& boards, const Layout& layout);
};

}  // namespace wordsearch
