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

// Every format through cairo, and SVG alone without it.
constexpr const char* kModuleName = "kinroll-drawing.so";
constexpr const char* kSvgModuleName = "kinroll-svg.so";

std::optional<drawing::Functions>& chosen(const char* name) {
  static std::optional<drawing::Functions> functions, svg_functions;
  return name == kSvgModuleName ? svg_functions : functions;
}

[[noreturn]] void cannot_load(const fs::path& path, const std::string& reason) {
  throw Failure{1, "cannot load the drawing module (" + path.string() + "): " + reason};
}

// Beside the program in the build, in ../lib/kinroll once installed; the first that exists.
fs::path module_path(const char* name) {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) cannot_load(name, "the program's own folder is not known: " + error.message());
  const fs::path beside = program.parent_path() / name;
  const fs::path installed = (program.parent_path().parent_path() / "lib" / "kinroll" / name).lexically_normal();
  return ::access(beside.c_str(), F_OK) == 0 ? beside : installed;
}

drawing::Functions load_module(const char* name) {
  const fs::path path = module_path(name);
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
  if (!chosen(kModuleName)) chosen(kModuleName) = load_module(kModuleName);
  return *chosen(kModuleName);
}

const drawing::Functions& svg_drawing_functions() {
  if (!chosen(kSvgModuleName)) chosen(kSvgModuleName) = load_module(kSvgModuleName);
  return *chosen(kSvgModuleName);
}

void use_linked_drawing(const drawing::Functions& functions) {
  chosen(kModuleName) = functions;
  chosen(kSvgModuleName) = functions;
}

}  // namespace cli
