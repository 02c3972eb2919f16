// Every board, by difficulty: what the level select lays out, and what the tests play through.
#pragma once

#include <array>

#include "boards/easy/easy.h"
#include "boards/hard/hard.h"
#include "boards/medium/medium.h"

namespace wordsearch {

/// The five boards of a difficulty, in the order of their levels.
using Difficulty = std::array<SceneFactory, 5>;

/// Easy, medium and hard.
const std::array<Difficulty, 3>& boardsByDifficulty();

}  // namespace wordsearch
