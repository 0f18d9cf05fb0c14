// The order in which a commit puts the person, place and note pad files in place, so that a
// reader, who opens them without a lock, reads the old or the new data base at every moment.
//
// A reader follows the place and note numbers of the person file into the other two files.
// A file may be put in place beside the person file in use when every record that person
// file leads to reads the same in it (it only gains records, or loses records nobody
// follows); the new person file may be put in place when every record it leads to reads
// right in the files in place. A change that renumbers the place or note pad records (the
// reorganisation, a whole new data base, the undo of either) meets neither rule at once, and
// goes in three stages, each of them such a step:
//   1. the place and note pad files get the new records where no record of the person file
//      in use lies: at their own numbers where those are free, otherwise (for a record whose
//      number the old person file still follows to another text) as a copy at a free number,
//      a note pad chain copied whole with its next numbers following; then a person file,
//      the new one but for the numbers of those copies, which lead to the copies;
//   2. the files as they will be, with the copies still at their numbers; then the new
//      person file;
//   3. the files as they will be.
// Nothing is ever renumbered in place, and the files never hold more than the records the
// old and the new person file follow, side by side. Where those would need more than the
// four-digit numbers reach, the files go in as they will be with the person file last: whole
// on the disk like every change, but a reader opening the files between those renames (or
// after a kill there, before the next open) may meet the new place and note files with the
// old person file.
#pragma once
#include <string>
#include <vector>

#include "editing/record_codec.h"

namespace editing {

// One file put in place by the commit ("DB1", "DB2", "DB4"), or, with an empty key, the
// point where the folders are synced before the next stage.
struct Placement {
  std::string key;
  std::string bytes;
};

struct CommitOrder {
  std::vector<Placement> placements;
};

// The placements that take the files `now` to `next`, in order; the last person file placed is
// `next.db1`. A person file other than `next.db1` is met only by a change that renumbers place or
// note pad records (stage 1).
CommitOrder commit_order(const RecordFiles& now, const RecordFiles& next);

}  // namespace editing
