// `kinroll reorg [--dry-run]`: what KINROL-R does, with every person that moves listed.
#include <memory>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/edit_session.h"

namespace cli {
namespace {

// Lets the reorganisation change the session's data first and decides afterwards whether to commit
// it. The outcome is printed with or without a commit, so a dry run gives the same list of moves
// as a real one.
struct ReorgOptions {
  bool dry_run = false;
  std::string data = ".";
  EditFormat format = EditFormat::text;
};

int reorg(const ReorgOptions& o) {
  EditSession session(o.data, "reorg");
  const editing::Outcome outcome = editing::reorganise(session.data());
  // A run that moves nobody may still have rewritten places or notes; the second test commits that
  // too. With nothing changed, no commit is made.
  if (!o.dry_run && !outcome.moved.empty()) session.commit(outcome);
  else if (!o.dry_run && (session.data().places_rewritten || session.data().notes_rewritten)) session.commit(outcome);
  session.print(outcome, o.format, false);
  return 0;
}

Runner add_reorg_command(CLI::App* command) {
  auto o = std::make_shared<ReorgOptions>();
  command->add_flag("--dry-run", o->dry_run, "Print what would move, and change nothing");
  add_data_option(*command, o->data);
  add_edit_format_option(*command, o->format);
  command->footer(
      "Every parent comes to stand before its children and every further marriage record behind its\n"
      "person; the order stays as it was otherwise. Places and note lines nothing uses are dropped.\n"
      "Examples:\n"
      "  kinroll reorg --dry-run\n"
      "  kinroll reorg --format json");
  // The lambda holds the shared pointer, so the options the parser fills are still there when it
  // runs.
  return [o] { return reorg(*o); };
}

const bool registered = register_command(
    {180, "reorg", "Put the data base in order; prints each moved person as OLD NEW NAME", add_reorg_command});

}  // namespace
}  // namespace cli
