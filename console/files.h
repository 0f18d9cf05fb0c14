// Numbered record files and text files, and the mapping of the programs' DOS file names
// (with an optional drive letter) onto host paths.
#pragma once
#include <string>

namespace console {

// "B:KINROL.DB1" -> the directory of KINROLL_DRIVE_B (else the current directory), the name
// matched case-insensitively against what is there; unmatched names keep their spelling.
std::string host_path(const std::string& dos_name);
// The same with `current_folder` standing for the current directory: a name without a drive
// letter, or with one whose KINROLL_DRIVE_<L> is unset, is looked up there.
std::string host_path(const std::string& dos_name, const std::string& current_folder);

// Whether two file names are one name to the programs, which match names without case.
bool same_name_ignoring_case(const std::string& a, const std::string& b);

// Ends the program with "NAME: reason" for a failure of the host's file system; `name` is
// host text (UTF-8), as the message is.
[[noreturn]] void device_failure(const std::string& name, int error_number);

void close_all_files();

}  // namespace console
