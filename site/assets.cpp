// The stylesheet and the search script of the site.
#include "site/assets.h"

namespace site {

const char* const kStylesheet = R"css(/* Kinroll family site: one column that reads on a phone, a wider page on a screen, and
   paper without the navigation. */
:root { color-scheme: light; --ink: #1d1d1d; --muted: #5a5a5a; --line: #c8c8c8; --link: #1a4f8b; }
* { box-sizing: border-box; }
html { font-size: 100%; }
body { margin: 0 auto; max-width: 62rem; padding: 0 1rem 2rem; color: var(--ink); background: #fff;
       font: 1rem/1.5 "DejaVu Sans", system-ui, sans-serif; }
a { color: var(--link); }
a:focus-visible, input:focus-visible, button:focus-visible, div.chart:focus-visible { outline: 3px solid #e0a000; outline-offset: 2px; }
body > header { padding: .75rem 0; border-bottom: 1px solid var(--line); margin-bottom: 1rem; }
body > footer { margin-top: 2rem; border-top: 1px solid var(--line); color: var(--muted); font-size: .9rem; }
h1 { font-size: 1.8rem; line-height: 1.2; margin: .5rem 0 1rem; }
h2 { font-size: 1.3rem; margin: 1.5rem 0 .5rem; border-bottom: 1px solid var(--line); }
h3 { font-size: 1.1rem; margin: 1rem 0 .25rem; }
h4 { font-size: 1rem; margin: .75rem 0 .25rem; }
dl.facts, #parents dl { display: grid; grid-template-columns: max-content 1fr; gap: .2rem 1rem; margin: 0; }
dt { font-weight: bold; }
dd { margin: 0; }
ul, ol { padding-left: 1.5rem; }
.notes { white-space: pre-wrap; overflow-wrap: anywhere; font-family: "DejaVu Sans Mono", monospace; }
figure { margin: 0; }
figure svg { max-width: 100%; height: auto; border: 1px solid var(--line); }
figcaption { color: var(--muted); font-size: .9rem; }
div.chart { max-width: 100%; overflow-x: auto; border: 1px solid var(--line); background: #fafafa; }
div.chart pre { font: .85rem/1.25 "DejaVu Sans Mono", monospace; margin: 0; padding: .5rem; width: max-content; }
ul.letters { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: .25rem; }
ul.letters a, ul.letters span { display: inline-block; min-width: 2.2rem; padding: .35rem .5rem; text-align: center;
                                border: 1px solid var(--line); border-radius: .25rem; }
ul.letters span.empty { color: var(--muted); border-style: dashed; }
#search input { font-size: 1rem; padding: .4rem; width: min(100%, 24rem); }
#search button { font-size: 1rem; padding: .4rem .75rem; margin-top: .25rem; }
#search label { display: block; }
@media (max-width: 40rem) {
  body { padding: 0 .75rem 1.5rem; }
  h1 { font-size: 1.5rem; }
  dl.facts, #parents dl { grid-template-columns: 1fr; }
  dd { margin-bottom: .3rem; }
  div.chart pre { font-size: .7rem; }
}
@media print {
  body > header, body > footer, #search, nav { display: none; }
  body { max-width: none; padding: 0; font-size: 11pt; color: #000; }
  a { color: #000; text-decoration: none; }
  h2, h3, h4 { break-after: avoid; }
  section.marriage, figure, div.chart { break-inside: avoid; }
  div.chart { overflow: visible; border: none; background: none; }
  div.chart pre { font-size: 7.5pt; }
  figure svg { border: none; }
}
)css";

// Each name is folded once at load into keys, which runs parallel to names by index. NFD splits an
// accented letter into letter and accent, and the accent is then dropped: "José" becomes "jose",
// which typing " JOS" finds. Blank input finds nobody instead of everybody. All hits are counted
// but only 50 listed, so 120 hits read "120 persons found; the first 50 are shown." Names go in
// through textContent, so a "<" in one stays text. Submitting opens the first hit's page. The
// section is unhidden last, once its handlers work; the names must be loaded before this script
// runs.
const char* const kSearchScript = R"js(// The name search of the index page: it works over window.kinrollNames (search-index.js),
// needs no server and no network, and finds a name by any part of it, without regard to
// capitals or accents. Without scripts the search stays hidden and the surname index serves.
"use strict";
(function () {
  var names = window.kinrollNames;
  var section = document.getElementById("search");
  if (!section || !Array.isArray(names)) return;
  var input = document.getElementById("search-text");
  var results = document.getElementById("search-results");
  var status = document.getElementById("search-status");
  var limit = 50;

  function folded(text) {
    return text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
  }
  var keys = names.map(function (entry) { return folded(entry.name); });

  function found(text) {
    var wanted = folded(text.trim());
    if (wanted === "") return [];
    var hits = [];
    for (var i = 0; i < names.length; i++) if (keys[i].indexOf(wanted) !== -1) hits.push(names[i]);
    return hits;
  }

  function pageOf(entry) { return "persons/" + entry.n + ".html"; }

  function show() {
    var hits = found(input.value);
    results.textContent = "";
    hits.slice(0, limit).forEach(function (entry) {
      var item = document.createElement("li");
      var link = document.createElement("a");
      link.href = pageOf(entry);
      link.textContent = entry.name || ("Person " + entry.n + " (no name)");
      item.appendChild(link);
      if (entry.years) item.appendChild(document.createTextNode(" (" + entry.years + ")"));
      results.appendChild(item);
    });
    if (input.value.trim() === "") status.textContent = "";
    else if (hits.length === 0) status.textContent = "Nobody found.";
    else if (hits.length > limit) status.textContent = hits.length + " persons found; the first " + limit + " are shown.";
    else status.textContent = hits.length === 1 ? "1 person found." : hits.length + " persons found.";
  }

  input.addEventListener("input", show);
  section.querySelector("form").addEventListener("submit", function (event) {
    event.preventDefault();
    var hits = found(input.value);
    if (hits.length > 0) window.location.href = pageOf(hits[0]);
  });
  section.hidden = false;
  show();
})();
)js";

}  // namespace site
