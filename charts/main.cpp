// The charts program: the terminal realisation around start-up and the command loop.
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/terminal/terminal.h"

int main() {
  return console::terminal::run([] {
    charts::reset_charts_state();
    charts::start_charts();
  });
}
