// The Diskette-File menu and its commands, and the printing of the file in strips.
#pragma once

namespace charts {

// The Diskette-File menu loop (DISKETTE of OPTIONS); returns on Esc.
void diskette_file_menu();
void open_diskette_file();
void close_diskette_file();
void erase_diskette_file();
void print_diskette_file();

}  // namespace charts
