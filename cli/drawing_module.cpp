#include "cli/drawing_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cli/command.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleName = "kinroll-drawing.so";

std::optional<drawing::Functions>& chosen() {
  static std::optional<drawing::Functions> functions;
  return functions;
}

[[noreturn]] void cannot_load(const fs::path& path, const std::string& reason) {
  throw Failure{1, "cannot load the drawing module (" + path.string() + "): " + reason};
}

// Beside the program in the build, in ../lib/kinroll once installed; the first that exists.
fs::path module_path() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) cannot_load(kModuleName, "the program's own folder is not known: " + error.message());
  const fs::path beside = program.parent_path() / kModuleName;
  const fs::path installed = (program.parent_path().parent_path() / "lib" / "kinroll" / kModuleName).lexically_normal();
  return ::access(beside.c_str(), F_OK) == 0 ? beside : installed;
}

drawing::Functions load_module() {
  const fs::path path = module_path();
  void* module = ::dlopen(path.c_str(), RTLD_NOW);
  if (module == nullptr) {
    // dlerror names the file first; the message names it once.
    std::string reason = ::dlerror();
    const std::string prefix = path.string() + ": ";
    if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
    cannot_load(path, reason);
  }
  using Entry = const drawing::Functions* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(module, drawing::kFunctionsEntry));
  if (entry == nullptr) cannot_load(path, std::string("it has no ") + drawing::kFunctionsEntry);
  const drawing::Functions* functions = entry();
  if (functions == nullptr || functions->version != drawing::kFunctionsVersion)
    cannot_load(path, "it belongs to another build of kinroll");
  // The module stays loaded to the end: cairo's and fontconfig's caches are released at exit.
  return *functions;
}

}  // namespace

const drawing::Functions& drawing_functions() {
  if (!chosen()) chosen() = load_module();
  return *chosen();
}

void use_linked_drawing(const drawing::Functions& functions) { chosen() = functions; }

}  // namespace cli
