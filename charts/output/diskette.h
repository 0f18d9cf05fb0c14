// The Diskette-File menu and its commands, and the printing of the file in strips.
#pragma once
#include <functional>

namespace charts {

// The Diskette-File menu loop (DISKETTE of OPTIONS); returns on Esc.
void diskette_file_menu();
void open_diskette_file();
void close_diskette_file();
void erase_diskette_file();
void print_diskette_file();
// How print_strips ended: the reason of a failure is console::take_printer_failure() or
// console::file_failure().
enum class StripsPrinted { done, printer_failed, file_failed };

// PRINT once its width is known: the printer codes for `width` (groups 1 and 2 up to 80
// characters, 3 and 4 above), then the Diskette-File (settings.report_file_name, which must
// not be open; a missing one is created empty) in strips of `width` (1-240), each chart once
// for its first columns and wide charts again, strip after strip. `at_pass` (when given)
// hears of each pass before it prints. A printer that fails ends the printing.
StripsPrinted print_strips(int width, const std::function<void(int pass_number)>& at_pass = {});

}  // namespace charts
