/*
 * Checks that the game and headless media headers compile, nothing more.
 */
#include <gtest/gtest.h>

#include "media/headless_media.h"
#include "shell/game.h"

TEST(Placeholder, Builds) { SUCCEED(); }
