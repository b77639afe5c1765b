// Every text the game draws or measures, from the game's own tables (the story lines of every
// Area, the Area titles and the closing scene's, the weapon names, the score milestones, the
// ending and its credits), the banners its frames show ("PAUSED", "FAILURE\nGAME OVER", the
// blank one), scores as the head-up display writes them, and the strings a layout must get
// right at its edges (empty, spaces only, trailing spaces, tabs, newlines, carriage returns,
// characters outside printable ASCII).
#pragma once

#include <string>
#include <vector>

namespace bw {

std::vector<std::string> gameTexts();
std::vector<std::string> edgeTexts();

// The string as C would write it: quoted, with \n, \t, \r and other bytes escaped.
std::string quoted(const std::string& s);

} // namespace bw
