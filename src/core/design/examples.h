#pragma once

#include "document/texlayer.h"
#include "lapping/guidebar.h"
#include "simulation/simulationsettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wc {

// A complete design built in code: machine basics, bars and yarns, guide-bar and simulation settings.
struct ExampleDesign
{
    std::string name;
    std::string title;
    MainData mainData;
    TexLayer document;
    GuideBarData guideBars;
    SimulationSettings settings;
};

// Names of the built-in example designs ("locknit", "sharkskin", "laidin", "powernet", "imageyarn",
// "rainbowyarn").
std::vector<std::string> ExampleNames();

// The built-in example of that name; nothing for an unknown name.
std::optional<ExampleDesign> MakeExample(std::string_view name);

// A design of `bars` bars (1 ... 3: tricot, locknit and pillar laps, fully threaded) over `needles`
// complete needles ("Manual" count) and `courses` courses, for measuring the simulation.
ExampleDesign MakeSizedDesign(int32_t bars, int32_t needles, int32_t courses);

} // namespace wc
