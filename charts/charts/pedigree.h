#pragma once
namespace charts {
// PEDIGREE RUN: the sideways tree of up to 8 generations.
void run_pedigree_chart();
}  // namespace charts
