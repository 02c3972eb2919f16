// The level select: three difficulties, each of which lays its five levels over the screen.
#pragma once

#include <array>

#include "shell/screen.h"

namespace wordsearch {

class levels : public ScreenClass<levels> {
public:
    void init() override;

private:
    void keyReleased() override;

    void easy(Node& pressed);
    void medium(Node& pressed);
    void hard(Node& pressed);
    void addPanel(const std::array<SceneFactory, 5>& boards);
};

}  // namespace wordsearch
