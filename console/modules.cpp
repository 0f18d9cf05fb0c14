/*
 * Turns a Module description into a checked function table: it picks the file's path, loads it
 * with dlopen, finds its entry, calls that and compares the table's leading int with the expected
 * version. Each failure on the way throws ProgramEnd with status 1, so a pointer that is returned
 * is never null.
 */
#include "console/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "console/console.h"

namespace console {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void cannot_load(const Module& module, const fs::path& path, const std::string& reason) {
  throw ProgramEnd{1, std::string("cannot load the ") + module.what + " module (" + path.string() + "): " + reason, ""};
}

// Beside the program in the build, in ../lib/kinroll once installed; the first that exists.
fs::path module_path(const Module& module) {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) cannot_load(module, module.file, "the program's own folder is not known: " + error.message());
  const fs::path beside = program.parent_path() / module.file;
  // For a program at /usr/bin/kinroll this gives /usr/lib/kinroll/ and the module's file name.
  const fs::path installed = (program.parent_path().parent_path() / "lib" / "kinroll" / module.file).lexically_normal();
  // When neither file exists the installed path is returned, and the load error then names that
  // one.
  return ::access(beside.c_str(), F_OK) == 0 ? beside : installed;
}

}  // namespace

const void* load_module(const Module& module) {
  const fs::path path = module_path(module);
  // RTLD_NOW resolves the module's function symbols here, so a missing one is reported as a load
  // error and not met at a later call.
  void* loaded = ::dlopen(path.c_str(), RTLD_NOW);
  if (loaded == nullptr) {
    // dlerror names the file first; the message names it once.
    std::string reason = ::dlerror();
    const std::string prefix = path.string() + ": ";
    if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
    cannot_load(module, path, reason);
  }
  using Entry = const void* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(loaded, module.entry));
  if (entry == nullptr) cannot_load(module, path, std::string("it has no ") + module.entry);
  const void* table = entry();
  // The int is read before anything else, as the rest of the layout can be relied on only when the
  // versions agree.
  if (table == nullptr || *static_cast<const int*>(table) != module.version)
    cannot_load(module, path, "it belongs to another build of kinroll");
  return table;
}

}  // namespace console
