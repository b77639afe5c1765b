// The five Areas.
#include "areas/areas.h"

namespace bw {

namespace {

constexpr Pic N = Pic::None;

const AreaInfo kAreas[5] = {
    {"Area 1 - Forest Gate\nGuide Ivette to the Gate to signal her friends.",
     Pic::Ivette,
     1.6f,
     Pic::PhBoss,
     2,
     -1,
     {Pic::MeanGreen, Pic::MeanGreen, N, N, N, N},
     {Pic::BadBolt, Pic::BadBolt, N, N, N, N},
     Pic::Bolt,
     Sound::Poppy,
     Pic::Back01,
     false},
    {"Area 2 - Whitefire Falls\nGuide Anisse to the Fortress and secure it.",
     Pic::Anisse,
     1.3f,
     Pic::Yetti,
     -1,
     3,
     {Pic::SnoPuff, Pic::SnoPuff, Pic::SnoPuff, Pic::SnoPuff, Pic::SnoPuff, Pic::SnoPuff},
     {Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt},
     Pic::Dirk,
     Sound::Whitefire,
     Pic::Back02,
     true},
    {"Area 3 - Grotto of Dreams\nHelp Othero find his key to the Fortress.",
     Pic::Othero,
     2.6f,
     Pic::SlimeBoss,
     4,
     6,
     {Pic::GlowBat, Pic::GlowBat, Pic::JackOLan, Pic::JackOLan, N, N},
     {Pic::EnergyBall, Pic::EnergyBall, Pic::JackBolt, Pic::JackBolt, N, N},
     Pic::EnergyBall,
     Sound::Poppy,
     Pic::Back03,
     false},
    {"Area 4 - Illusive Gate\nIvette must open the Gate and free the merfolk.",
     Pic::Ivette,
     1.6f,
     Pic::Pendleton,
     -1,
     0,
     {Pic::GearSpider, Pic::GearSpider, Pic::GearSpider, Pic::GearSpider, Pic::GearSpider,
      Pic::GearSpider},
     {Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt, Pic::SnoBolt},
     Pic::Bolt,
     Sound::Whitefire,
     Pic::Back04,
     false},
    {"Area 5 - Delilah's Spring\nHelp Undine find the barrier scroll.",
     Pic::Undine,
     3.3f,
     Pic::Monolith,
     5,
     9,
     {Pic::Koi, Pic::Koi, Pic::Koi, Pic::Koi, Pic::Koi, N},
     {Pic::Bubble, Pic::Bubble, Pic::Bubble, Pic::Bubble, Pic::Bubble, N},
     Pic::Bubble,
     Sound::Boss,
     Pic::Back05,
     false},
};

} // namespace

const char* const kClosingSceneTitle = "The atomie lands are safe again!";

const AreaInfo& areaInfo(int areaNumber) {
    return kAreas[areaNumber - 1];
}

} // namespace bw
