// The game states, numbered as the rest of the game refers to them.
#pragma once

namespace bw {

enum GameState : int {
    Title = 0,
    Restart = 2,
    Story = 8,
    Play = 10,
    WaveEnd = 11,
    BossFight = 12,
    AreaCleared = 13,
    GameOver = 14,
    Paused = 15,
    Ending = 16,
};

} // namespace bw
