// The whole site: the family read once, the pages that need the chart code made one after the
// other, then the person pages, whose pedigrees cairo sets, made side by side.
#include "site/site.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <thread>

#include "console/console.h"
#include "site/assets.h"
#include "site/chart_pages.h"
#include "site/family.h"
#include "site/index_page.h"
#include "site/page.h"
#include "site/pedigree_picture.h"
#include "site/person_page.h"
#include "site/site_folder.h"
#include "site/text.h"

namespace site {
namespace {

// A person's pages as far as the chart code makes them; the rest needs no program state.
struct PendingPerson {
  int number = 0;
  PersonExtras extras;  // all but the pedigree's SVG
  drawing::Picture pedigree;
  std::vector<ChartPage> charts;
};

void write_person_page(SiteFolder& folder, const Family& family, const std::string& title_html, PendingPerson& person) {
  for (const ChartPage& chart : person.charts) folder.write(chart.link.path, chart.html);
  const Individual& individual = family.individual(person.number);
  person.extras.pedigree_svg = pedigree_svg_element(person.pedigree, name_html(individual));
  folder.write(person_page_path(person.number), person_page(family, individual, title_html, person.extras));
}

// One process's share of the persons' pages: every `step`-th from `first`. What it has to say
// goes up the pipe: "BYTES FILES" when all are written, else "!" and the message.
[[noreturn]] void person_pages_worker(SiteFolder& folder, const Family& family, const std::string& title_html,
                                      std::vector<PendingPerson>& pending, std::size_t first, std::size_t step, int pipe) {
  const std::uintmax_t bytes_before = folder.bytes();
  const int files_before = folder.files();
  std::string report;
  try {
    for (std::size_t i = first; i < pending.size(); i += step) write_person_page(folder, family, title_html, pending[i]);
    report = std::to_string(folder.bytes() - bytes_before) + " " + std::to_string(folder.files() - files_before);
  } catch (const console::ProgramEnd& end) {
    report = "!" + end.message;
  } catch (const std::exception& e) {
    report = std::string("!") + e.what();
  }
  for (std::size_t done = 0; done < report.size();) {
    const ssize_t n = ::write(pipe, report.data() + done, report.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Nothing of the parent's (its buffers, its temporary folder) is the worker's to end.
  ::_exit(report[0] == '!' ? 1 : 0);
}

struct Worker {
  pid_t pid;
  int pipe;
};

// Makes and writes the person pages. Cairo keeps its fonts under locks that let threads wait
// on each other, so the pedigrees are set in a few processes of their own, which share
// nothing; where no process can be started they are set here, one after the other.
void write_person_pages(SiteFolder& folder, const Family& family, const std::string& title_html,
                        std::vector<PendingPerson>& pending) {
  const std::size_t wanted = std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u),
                                                   pending.size() / 32 + 1);
  std::vector<Worker> workers;
  std::fflush(nullptr);
  for (std::size_t w = 0; w < wanted && wanted > 1; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) break;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      person_pages_worker(folder, family, title_html, pending, w, wanted, fds[1]);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      break;
    }
    workers.push_back(Worker{pid, fds[0]});
  }
  // The shares of the workers that could not be started are done here.
  for (std::size_t w = workers.size(); w < wanted; ++w)
    for (std::size_t i = w; i < pending.size(); i += wanted) write_person_page(folder, family, title_html, pending[i]);

  std::optional<std::string> failure;
  bool told_to_end = false;
  for (const Worker& worker : workers) {
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(worker.pipe, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) {
        // An end signal for this process alone (kill PID) ends the writers too.
        if (SiteFolder::end_signal() != 0 && !told_to_end) {
          for (const Worker& other : workers) ::kill(other.pid, SIGTERM);
          told_to_end = true;
        }
        continue;
      }
      if (n < 0) break;
      report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(worker.pipe);
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::uintmax_t bytes = 0;
    int files = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::sscanf(report.c_str(), "%ju %d", &bytes, &files) == 2) {
      folder.count(bytes, files);
    } else if (!failure) {
      failure = report.size() > 1 && report[0] == '!' ? report.substr(1)
                : WIFSIGNALED(status) ? "a writer of the pages was ended by signal " + std::to_string(WTERMSIG(status))
                                      : std::string("a writer of the pages was ended");
    }
  }
  SiteFolder::stop_if_ended();
  if (failure) throw console::ProgramEnd{1, *failure, ""};
}

}  // namespace

SiteSummary write_site(const SiteRequest& request) {
  SiteFolder folder(request.output, request.force, request.protected_folders);
  const Family family = read_family();
  const std::string title_html = escape_html(request.title.empty() ? kDefaultTitle : request.title);

  folder.write("style.css", kStylesheet);
  folder.write("search.js", kSearchScript);
  folder.write("search-index.js", search_index(family));
  folder.write("index.html", index_page(family, title_html));
  folder.make_folder("persons");
  folder.make_folder("charts");
  std::vector<PendingPerson> pending;
  pending.reserve(family.individuals.size());
  for (const int number : family.individuals) {
    SiteFolder::stop_if_ended();
    PendingPerson person;
    person.number = number;
    person.charts = chart_pages(family, family.individual(number), title_html);
    for (const ChartPage& chart : person.charts) person.extras.charts.push_back(chart.link);
    person.pedigree = pedigree_geometry(number);
    pending.push_back(std::move(person));
  }
  write_person_pages(folder, family, title_html, pending);
  folder.finish();
  return SiteSummary{static_cast<int>(family.individuals.size()), folder.files(), folder.bytes()};
}

}  // namespace site
