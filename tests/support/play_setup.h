// Puts a test game into a given situation on the play field: an Area in play at a chosen
// frame, with creatures and shots placed by hand, and small readers for what a frame drew
// and played.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/play.h"
#include "present/present.h"
#include "test_game.h"

namespace bw::test {

// A game of the given Area in state Play at the given frame. It came through the title and
// the story like a real game (so the Area is fully set up), then was moved on to `frame`.
// The field is quiet: no enemy slot in use, no strawberry, no shot in flight.
struct PlayGame : TestGame {
    explicit PlayGame(int area = 1, int frame = 1000) {
        g().areaNumber = area;
        startStory();
        Game& state = g();
        state.gameState = Play;
        state.previousState = Play;
        state.frameCounter = frame;
        state.enemyCount = 0;
        state.strawberryPresent = false;
        for (auto& shot : state.playerShots)
            shot.live = false;
        for (auto& shot : state.enemyShots)
            shot.live = false;
        media->clearFrameRecord();
    }

    // The player character cannot be hit for the rest of the test.
    void invulnerable() { g().lastHitFrame = 1 << 24; }

    Actor& putEnemy(int j, float x, float y) {
        Game& state = g();
        if (state.enemyCount < j + 1) state.enemyCount = j + 1;
        state.enemies[j].SetPosition(x, y);
        return state.enemies[j];
    }
    Actor& putBoss(float x, float y, int hitPoints) {
        Actor& boss = g().boss;
        boss.SetPosition(x, y);
        boss.hitPoints = hitPoints;
        return boss;
    }
    // Shots take window coordinates, as they are stored.
    Projectile& putEnemyShot(int j, float x, float y, float vx = 0, float vy = 0) {
        return liven(g().enemyShots[j], x, y, vx, vy);
    }
    Projectile& putPlayerShot(int stream, int slot, float x, float y, float vx = 0, float vy = 0) {
        return liven(g().playerShot(stream, slot), x, y, vx, vy);
    }

    // Runs `updatePlayerShots()` alone, as the frame would between controls and boss.
    void shotPass() { updatePlayerShots(g()); }

  private:
    static Projectile& liven(Projectile& shot, float x, float y, float vx, float vy) {
        shot.x = x;
        shot.y = y;
        shot.vx = vx;
        shot.vy = vy;
        shot.live = true;
        return shot;
    }
};

// Held keys from letters, as in the trace scripts: X fires, U D L R are the arrows.
inline HeldKeys held(const char* letters) {
    HeldKeys keys;
    for (const char* c = letters; *c != '\0'; ++c) {
        keys.fire = keys.fire || *c == 'X';
        keys.up = keys.up || *c == 'U';
        keys.down = keys.down || *c == 'D';
        keys.left = keys.left || *c == 'L';
        keys.right = keys.right || *c == 'R';
    }
    return keys;
}

// Names parameterised cases after the `name` field of their table row.
struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& row) const {
        return row.param.name;
    }
};

// The sound operations recorded since the media's frame record was last cleared.
inline std::vector<SoundCue> cuesOf(const Media& media) {
    return {media.cues.begin(), media.cues.begin() + media.cueCount};
}
inline bool hasCue(const Media& media, SoundOp op, int arg = -1) {
    for (const SoundCue& cue : cuesOf(media)) {
        if (cue.op == op && (arg < 0 || cue.arg == arg)) return true;
    }
    return false;
}

inline bool isEffect(const SoundCue& cue, Effect effect) {
    return cue.op == SoundOp::Play && cue.arg == static_cast<int>(effect);
}
inline bool hasEffect(const Media& media, Effect effect) {
    return hasCue(media, SoundOp::Play, static_cast<int>(effect));
}

// Indices into the frame's drawing operations of every sprite drawn with this picture.
inline std::vector<int> spriteDraws(const Media& media, Pic pic) {
    std::vector<int> found;
    for (int i = 0; i < media.drawCount; ++i) {
        const DrawOp& op = media.draws[i];
        if (op.kind == DrawOp::Kind::Sprite && op.pic == pic) found.push_back(i);
    }
    return found;
}

// The live player shots, as indices stream * 128 + slot.
inline std::vector<int> liveShots(const Game& game) {
    std::vector<int> found;
    for (int i = 0; i < kPlayerShots; ++i) {
        if (game.playerShots[i].live) found.push_back(i);
    }
    return found;
}

} // namespace bw::test
