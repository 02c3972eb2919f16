/*
 * Hands out one static table of scene factories, three rows of five, so that callers share the
 * same array by reference.
 */
#include "boards/boards.h"

namespace wordsearch {

const std::array<Difficulty, 3>& boardsByDifficulty() {
    static constexpr std::array<Difficulty, 3> all{{
        {HelloWorld::scene, easy2::scene, easy3::scene, easy4::scene, easy5::scene},
        {medium1::scene, medium2::scene, medium3::scene, medium4::scene, medium5::scene},
        {hard1::scene, hard2::scene, hard3::scene, hard4::scene, hard5::scene},
    }};
    return all;
}

}  // namespace wordsearch
