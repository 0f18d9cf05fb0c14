#pragma once
namespace charts {
// SCAN RUN: every person whose name contains name_text.
void run_names_scan();
}  // namespace charts
