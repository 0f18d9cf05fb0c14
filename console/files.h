// Numbered record files and text files, and the mapping of the programs' DOS file names
// (with an optional drive letter) onto host paths.
#pragma once
#include <string>

namespace console {

// "B:KINROL.DB1" -> the directory of KINROLL_DRIVE_B (else the current directory), the name
// matched case-insensitively against what is there; unmatched names keep their spelling.
std::string host_path(const std::string& dos_name);

// Ends the program with "NAME: reason" for a failure of the host's file system.
[[noreturn]] void device_failure(const std::string& name, int error_number);

void close_all_files();

}  // namespace console
