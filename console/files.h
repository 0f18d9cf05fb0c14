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

// Whether two host paths are one file to the programs: the same file on disk (also through
// links or a second name), or the same folder and names that differ only in case, so that a
// file not yet made counts as the one it would become.
bool same_file(const std::string& a, const std::string& b);

// A data folder's own file (KINROL.OPT, a data base file, the Diskette-File) opened as the
// data folder may offer it: only a regular file, or nothing, that lies in the folder its path
// names (a symbolic link may lead elsewhere inside that folder, never out of it). `flags` are
// open(2)'s (O_RDONLY, or O_WRONLY with O_APPEND or O_CREAT); the open never blocks on a FIFO
// and is close-on-exec, and O_TRUNC empties the file only once it is known to be regular.
// Returns the descriptor, or -1 with `refusal` saying why ("a link out of its folder", "a
// link to no file", "not a regular file") or, when `refusal` stays empty, errno set.
int open_data_folder_file(const std::string& path, int flags, std::string& refusal);

// Ends the program with "NAME: reason" for a failure of the host's file system; `name` is
// host text (UTF-8), as the message is.
[[noreturn]] void device_failure(const std::string& name, int error_number);

void close_all_files();

}  // namespace console
