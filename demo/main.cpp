// The demo program: the terminal realisation around the player and its built-in script.
#include "console/program_frame.h"
#include "console/terminal/terminal.h"
#include "demo/player.h"
#include "demo/script.h"

int main(int argc, char** argv) {
  if (const auto status = console::program_options(
          argc, argv, "demo",
          "The Kinroll demonstration: a slide show of the charts program, page by page.",
          "Each page waits for a key; Ctrl-C ends the show.\n"
          "Example:\n"
          "  demo"))
    return *status;
  return console::terminal::run([] {
    demo::reset_demo_state();
    demo::play_script(demo::shipped_script());
  });
}
