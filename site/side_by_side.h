// Making many pages of a site side by side: the chart code keeps its state for the whole
// program and cairo its fonts under locks, so the work is shared among processes of their own,
// which share nothing; where no process can be started it is done here, one after the other.
#pragma once
#include <cstddef>
#include <functional>

#include "site/site_folder.h"

namespace site {

// The processors this process may run on (its affinity mask: taskset, a container's share).
std::size_t usable_processors();

// Calls make(0) to make(count - 1) in as many processes forked from this one as it may use
// processors, at most `count` (so `make` must touch no state this process keeps). Each makes
// its files through `folder`, which sends them to this process, and this process writes them.
// The first failure ends with console::ProgramEnd{1, its message}; an end signal ends every
// process with ProgramEnd{128 + signal}.
void write_side_by_side(SiteFolder& folder, std::size_t count, const std::function<void(std::size_t)>& make);

}  // namespace site
