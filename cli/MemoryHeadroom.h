#pragma once

#include <cstddef>
#include <string>

// Under a memory limit (ulimit -v or -d), drawing a chart must end in a clear
// message, not in a crash deep inside a library that does not check its
// allocations (fontconfig's parser, Qt's PDF writer). So before anything is
// loaded, the room the export will take is asked for once, and given back.

// What the chart module, Qt and fontconfig take before the picture's own pixels,
// with a margin over the most of them, a PDF's.
inline constexpr std::size_t kChartExportBaseBytes = std::size_t{176} << 20;

// True when pictureBytes more than the base can be had, or when no limit is set.
bool HasRoomForChart(std::size_t pictureBytes);

// Each low-memory message names what it could not have.

// When HasRoomForChart said no: "not enough memory to draw a chart: about
// 178 MiB for Qt, its fonts and a 1000×500 picture".
std::string NoRoomForChartMessage(std::size_t pictureBytes, int width, int height);

// The picture's own pixels: "not enough memory for a 20000×20000 picture".
std::string NoMemoryMessage(int width, int height);

// Anything else a chart ran out of while it was drawn or written.
inline constexpr const char* kNoMemoryToDraw = "not enough memory to draw the chart";
