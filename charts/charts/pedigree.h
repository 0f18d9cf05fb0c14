#pragma once
namespace charts {
// The most generations the chart shows; a larger GENERATIONS value is cut to it.
inline constexpr int kPedigreeGenerations = 8;
// PEDIGREE RUN: the sideways tree of up to 8 generations.
void run_pedigree_chart();
}  // namespace charts
