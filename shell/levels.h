// The level select: three difficulties, each of which lays its five levels over the screen.
#pragma once

#include "boards/boards.h"
#include "screens/screen.h"

namespace wordsearch {

class levels : public ScreenClass<levels> {
public:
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
