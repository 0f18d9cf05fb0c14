#pragma once
namespace charts {
// DESCENDANTS RUN: the indented chart of all recorded descendants, depth first.
void run_descendants_chart();
}  // namespace charts
