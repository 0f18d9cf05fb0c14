#pragma once
namespace charts {
// FAMILY RUN: the family group sheet of the selected person and the spouse of that record.
void run_family_group_sheet();
}  // namespace charts
