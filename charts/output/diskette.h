// The Diskette-File menu and its commands, and the printing of the file in strips.
#pragma once

namespace charts {

// The Diskette-File menu loop (DISKETTE of OPTIONS); returns on Esc.
void diskette_file_menu();
void open_diskette_file();
void close_diskette_file();
void erase_diskette_file();
void print_diskette_file();
// PRINT once its width is known: the printer codes for `width` (groups 1 and 2 up to 80
// characters, 3 and 4 above), then the Diskette-File (settings.report_file_name, which must
// not be open; a missing one is created empty) in strips of `width` (1-240), each chart once
// for its first columns and wide charts again, strip after strip.
void print_strips(int width);

}  // namespace charts
