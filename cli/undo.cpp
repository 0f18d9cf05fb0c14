// `kinroll undo`: the data base as it was before the last change (and again before the one
// before, for the last 30 changes).
#include <iostream>
#include <memory>

#include "cli/command.h"
#include "cli/data_base.h"
#include "console/cp437.h"
#include "editing/store.h"

namespace cli {
namespace {

int undo(const std::string& folder) {
  std::string problem;
  auto store = editing::Store::open(folder, "kinroll undo", problem);
  if (!store) throw Failure{1, console::cp437::to_utf8(problem)};
  std::string undone;
  if (problem = store->undo(undone); !problem.empty()) throw Failure{1, console::cp437::to_utf8(problem)};
  std::cout << "undone: " << console::cp437::to_utf8(undone) << '\n';
  return 0;
}

Runner add_undo_command(CLI::App* command) {
  auto folder = std::make_shared<std::string>(".");
  add_data_option(*command, *folder);
  command->footer("Each undo takes one more change back, up to the last 30; `kinroll log` lists them.\nExample:\n  kinroll undo --data ~/family");
  return [folder] { return undo(*folder); };
}

const bool registered = register_command({190, "undo", "Take the last change of the data base back", add_undo_command});

}  // namespace
}  // namespace cli
