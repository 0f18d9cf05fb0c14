#pragma once
namespace charts {
// ANCESTORS RUN: the indented chart of the recorded ancestors, up to 11 generations.
void run_ancestors_chart();
}  // namespace charts
