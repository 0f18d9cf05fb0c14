// PENDING: placeholder until this subsystem is built.
#include "charts/output/diskette.h"

namespace charts {
void diskette_file_menu() {}
void open_diskette_file() {}
void close_diskette_file() {}
void erase_diskette_file() {}
void print_diskette_file() {}
}  // namespace charts
