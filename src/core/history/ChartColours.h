#pragma once

#include <array>

namespace korvalo::history {

// Colours of the historical chart, as red, green, blue. The curve of channel slot k and its
// legend line share kChannelColours[k]; the graph printout uses the same ones.
struct Rgb {
    int red;
    int green;
    int blue;
};

inline constexpr std::array<Rgb, 4> kChannelColours{{
    {255, 0, 0},
    {0, 0, 255},
    {0, 192, 192},
    {255, 255, 0},
}};

inline constexpr Rgb kGridColour{200, 200, 200};

// Lines in each direction of the grid: 0 .. 16 sixteenths of the plot.
inline constexpr int kGridDivisions = 16;

} // namespace korvalo::history
