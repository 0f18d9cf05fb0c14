#pragma once
namespace charts {
// The most generations the chart shows; a larger GENERATIONS value is cut to it.
inline constexpr int kAncestorsGenerations = 11;
// ANCESTORS RUN: the indented chart of the recorded ancestors, up to 11 generations.
void run_ancestors_chart();
}  // namespace charts
