// The walk of the descendants chart, apart from what is made of it: the text chart writes a
// report line for each person it meets, the drawn tree a box. Both meet the same persons in
// the same order.
#pragma once
#include <functional>

namespace charts {

// A chart that lists a person once per line of descent doubles with each generation where
// lines of descent join again and again; it is cut when its body reaches this many lines.
inline constexpr int kMaxDescentLines = 100000;
// The chart's last line then, and the row-25 message.
inline constexpr const char* kDescentCutText = "Chart cut: lines of descent join too often";

struct DescentLine {
  int depth = 1;    // 1 for the root
  int person = 0;   // the record the line names (the root: its principal record)
  // The parent's record on the path: the principal record, or the additional marriage
  // record whose marriage the person is a child of; 0 for the root.
  int through = 0;
};

enum class DescentEnd { complete, cut };

// The root of a descendants chart of `selected`: its principal record when it is an
// additional marriage record whose principal field reads other than 0.
int descent_root(int selected);

// Calls `line` for each line of the descendants chart of `selected` (the root first), with
// the depth limit `depth_limit` (the generations value itself), in the chart's order: depth
// first, each person's children in ascending number, a further marriage's children after
// the first's. When line kMaxDescentLines would be due, the walk stops and says so.
DescentEnd walk_descent(int selected, double depth_limit, const std::function<void(const DescentLine&)>& line);

}  // namespace charts
