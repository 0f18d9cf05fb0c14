// Opens every page of a site kinroll wrote in the installed Chromium, one browser for the
// whole run, and checks what a visitor meets: no console error and no failed request, every
// link leading to a page (and place) that exists, the person pages showing the parents,
// spouses and children of the data base, the drawn pedigree, the chart pages holding the
// charts program's lines, the search opening a person's page, markup in names shown as text,
// and the index usable with scripts off; every box of a drawn pedigree a link to the person it
// names; a click-through from a person up the drawings' boxes to a great-grandparent and back
// down the descendants charts' names; and on a sample of every kind of page no error of the
// Nu HTML checker and no violation of axe-core at 1280 and 390 pixels wide. Pages left out of
// "visit" have their links and resources checked from their files.
//
//   node check_site.mjs --chromium /usr/bin/chromium --expected expected.json
//
// expected.json: {"site": DIR, "visit": [pages to open; all when left out],
//   "persons": {"N": {"name", "father", "mother", "spouses", "children", "pedigree"}},
//   "charts": {"charts/N-kind.html": TEXT}, "searches": [{"text", "person"}],
//   "markup": {"persons/N.html": TEXT the page shows as text}, "screenshot": {"page", "file"},
//   "names": {"N": name}, "audit": [pages the Nu HTML checker and axe-core judge],
//   "clickthrough": {"start": N, "up": [parent, grandparent, great-grandparent]}}.
// Prints one line per fault and a summary; exits 0 when there was no fault.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const require = createRequire(import.meta.url);

const kPageTimeout = 15000;
const kWholeRunTimeout = 150000;
const kTabs = 10;

function option(name) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
}

const expected = JSON.parse(fs.readFileSync(option("--expected"), "utf8"));
const site = path.resolve(expected.site);
const faults = [];
const fault = (where, what) => faults.push(`FAIL ${where}: ${what}`);
const counts = { pages: 0, files: 0, links: 0, persons: 0, charts: 0, searches: 0, audited: 0, clicks: 0 };

// Every page of the site, by its path relative to the top folder.
function site_pages(folder, prefix = "") {
  const pages = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) pages.push(...site_pages(path.join(folder, entry.name), relative + "/"));
    else if (entry.name.endsWith(".html")) pages.push(relative);
  }
  return pages.sort();
}

const ids_of_file = new Map();
function ids_in(file) {
  if (!ids_of_file.has(file)) {
    const ids = new Set();
    for (const match of fs.readFileSync(file, "utf8").matchAll(/\sid="([^"]*)"/g)) ids.add(match[1]);
    ids_of_file.set(file, ids);
  }
  return ids_of_file.get(file);
}

function check_link(where, href, own_ids) {
  counts.links++;
  const url = new URL(href);
  if (url.protocol !== "file:") return fault(where, `link leaves the site: ${href}`);
  const file = fileURLToPath(url);
  if (!file.startsWith(site + path.sep)) return fault(where, `link leads outside the site: ${href}`);
  if (!fs.existsSync(file) || !fs.statSync(file).isFile()) return fault(where, `link to a page that is not there: ${href}`);
  const id = decodeURIComponent(url.hash.slice(1));
  if (id === "") return;
  const ids = file === path.join(site, where) ? own_ids : ids_in(file);
  if (!ids.has(id)) fault(where, `link to a place the page does not have: ${href}`);
}

// The links and resources of a page that is not opened, read from its file.
function check_file_links(where) {
  const file = path.join(site, where);
  counts.files++;
  let html = fs.readFileSync(file, "utf8");
  const own = pathToFileURL(file);
  // Addresses start where the page's <base> says, as in the browser.
  const base_tag = /<base href="([^"]*)">/.exec(html);
  const base = base_tag ? new URL(base_tag[1], own) : own;
  if (base_tag) html = html.replace(base_tag[0], "");
  for (const match of html.matchAll(/\s(?:href|src)="([^"]*)"/g)) {
    const url = new URL(match[1].replaceAll("&amp;", "&"), base);
    if (url.pathname === own.pathname && url.hash === "") continue;
    check_link(where, url.href, ids_in(file));
  }
}

function same(where, what, got, want) {
  const a = JSON.stringify(got), b = JSON.stringify(want);
  if (a !== b) fault(where, `${what} is ${a}, the data base says ${b}`);
}

// What a page shows, read from its DOM in the browser.
function read_page() {
  // An SVG link's address is an animated string, resolved here as the page resolves it.
  const href_of = (a) => (typeof a.href === "string" ? a.href : new URL(a.href.baseVal, document.baseURI).href);
  const person_of = (a) => {
    const m = a && /\/persons\/(\d+)\.html$/.exec(new URL(href_of(a)).pathname);
    return m ? Number(m[1]) : 0;
  };
  const headings = [...document.querySelectorAll("h1, h2, h3, h4, h5, h6")].map((h) => Number(h.tagName[1]));
  const svg = document.querySelector("#pedigree svg");
  const box = svg ? svg.getBoundingClientRect() : null;
  return {
    lang: document.documentElement.lang,
    title: document.title,
    h1: [...document.querySelectorAll("h1")].map((h) => h.textContent),
    headings,
    links: [...document.querySelectorAll("a[href]")].map((a) => ({ href: href_of(a), text: a.textContent.trim() })),
    ids: [...document.querySelectorAll("[id]")].map((e) => e.id),
    pictures_without_text: [...document.querySelectorAll("img:not([alt]), svg:not([aria-label]):not([aria-hidden=true])")]
      .filter((e) => !e.closest("svg") || e === e.closest("svg")).length,
    father: person_of(document.querySelector("#parents dd.father a")),
    mother: person_of(document.querySelector("#parents dd.mother a")),
    spouses: [...document.querySelectorAll('#marriages section.marriage:not([data-record="0"]) > h3 a')].map(person_of),
    children: [...document.querySelectorAll("#marriages ol.children a")].map(person_of),
    pedigree: svg
      ? { label: svg.getAttribute("aria-label") || "", role: svg.getAttribute("role") || "",
          width: box.width, height: box.height, drawn: svg.querySelectorAll("path, rect, text").length,
          // Each box: the person it leads to, its title and the name it shows.
          boxes: [...svg.querySelectorAll("a, g")].map((b) => ({
            person: b.localName === "a" ? person_of(b) : 0, title: b.querySelector("title")?.textContent ?? "",
            name: b.querySelector("text")?.textContent ?? "" })),
          empty: svg.querySelectorAll("rect.u").length }
      : null,
    chart: document.querySelector("div.chart pre")?.textContent ?? null,
    scripts: [...document.querySelectorAll("script")].map((s) => s.getAttribute("src")),
    elements: [...document.querySelectorAll("main *")].map((e) => e.localName),
    text: document.querySelector("main")?.textContent ?? "",
  };
}

function check_page(where, shown) {
  if (shown.lang !== "en") fault(where, `lang is "${shown.lang}"`);
  if (shown.h1.length !== 1) fault(where, `${shown.h1.length} h1 headings`);
  for (let i = 1; i < shown.headings.length; i++)
    if (shown.headings[i] > shown.headings[i - 1] + 1) fault(where, `heading h${shown.headings[i]} follows h${shown.headings[i - 1]}`);
  if (shown.headings[0] !== 1) fault(where, "the first heading is not h1");
  if (shown.pictures_without_text > 0) fault(where, `${shown.pictures_without_text} pictures without alternative text`);
  const own_ids = new Set(shown.ids);
  for (const link of shown.links) {
    if (link.text === "") fault(where, `a link without text: ${link.href}`);
    check_link(where, link.href, own_ids);
  }
  for (const src of shown.scripts)
    if (src !== "search-index.js" && src !== "search.js") fault(where, `a script that is not the site's: ${src}`);

  const person = /^persons\/(\d+)\.html$/.exec(where);
  const want = person && expected.persons[person[1]];
  if (want) {
    counts.persons++;
    same(where, "the name", shown.h1[0], want.name);
    same(where, "the father", shown.father, want.father);
    same(where, "the mother", shown.mother, want.mother);
    same(where, "the spouses", shown.spouses, want.spouses);
    same(where, "the children", [...new Set(shown.children)].sort((a, b) => a - b), want.children);
    if (want.pedigree) {
      const p = shown.pedigree;
      if (!p) fault(where, "no drawn pedigree");
      else {
        if (!p.label.includes(want.name) || p.role !== "group") fault(where, `the pedigree's label "${p.label}" (role ${p.role}) does not name ${want.name}`);
        if (!(p.width > 50 && p.height > 50 && p.drawn > 5)) fault(where, `the pedigree is not drawn (${p.width} x ${p.height}, ${p.drawn} shapes)`);
        // Every box that shows a person with a page is a link to that person, titled with the name.
        if (p.boxes.length === 0 || p.boxes[p.boxes.length - 1].person !== Number(person[1]))
          fault(where, "the pedigree's last box is not the page's own person");
        for (const b of p.boxes) {
          const name = expected.names[String(b.person)];
          if (b.person === 0) fault(where, `a box showing "${b.name}" is no link`);
          else if (b.title !== name || b.name !== name) fault(where, `the box of ${b.person} shows "${b.name}" titled "${b.title}", not ${name}`);
        }
      }
    } else if (shown.pedigree) fault(where, "a pedigree drawn for a person without parents recorded");
  }
  if (expected.charts[where] !== undefined) {
    counts.charts++;
    if (shown.chart !== expected.charts[where]) {
      const got = (shown.chart ?? "").split("\n"), wanted = expected.charts[where].split("\n");
      const line = got.findIndex((l, i) => l !== wanted[i]);
      fault(where, `the chart differs from kinroll chart at line ${line + 1}: ${JSON.stringify(got[line])} instead of ${JSON.stringify(wanted[line])}`);
    }
  }
  const markup = expected.markup?.[where];
  if (markup !== undefined) {
    if (!shown.text.includes(markup)) fault(where, `the text ${JSON.stringify(markup)} is not shown`);
    for (const made of ["script", "b", "img"])
      if (shown.elements.includes(made)) fault(where, `the page has a <${made}> element made from the data`);
  }
}

// One tab: it reports what went wrong while a page loaded.
async function open_tab(browser) {
  const tab = await browser.newPage();
  tab.setDefaultTimeout(kPageTimeout);
  tab.problems = [];
  tab.on("console", (message) => {
    if (message.type() === "error") tab.problems.push(`console error: ${message.text()}`);
  });
  tab.on("pageerror", (error) => tab.problems.push(`script error: ${error.message}`));
  tab.on("requestfailed", (request) => tab.problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
  tab.on("response", (response) => {
    if (response.status() >= 400) tab.problems.push(`response ${response.status()}: ${response.url()}`);
  });
  return tab;
}

async function visit(tab, where) {
  tab.problems = [];
  await tab.goto(pathToFileURL(path.join(site, where)).href, { waitUntil: "load", timeout: kPageTimeout });
  counts.pages++;
  const shown = await tab.evaluate(read_page);
  for (const problem of tab.problems) fault(where, problem);
  check_page(where, shown);
}

async function search(tab, { text, person }) {
  counts.searches++;
  const want = expected.persons[String(person)].name;
  const where = `index.html, search "${text}"`;
  // A click reaches only the tab in front.
  await tab.bringToFront();
  await tab.goto(pathToFileURL(path.join(site, "index.html")).href, { waitUntil: "load" });
  await tab.waitForSelector("#search:not([hidden]) #search-text");
  await tab.type("#search-text", text);
  const found = await tab.waitForFunction(
    (name, page) => [...document.querySelectorAll("#search-results a")].find((a) => a.textContent === name && a.href.endsWith(page)),
    { timeout: 5000 }, want, `/persons/${person}.html`).catch(() => null);
  if (!found) return fault(where, `${want} is not among the results`);
  await Promise.all([tab.waitForNavigation({ waitUntil: "load" }), found.asElement().click()]);
  const opened = await tab.evaluate(() => ({ url: location.pathname, h1: document.querySelector("h1")?.textContent }));
  if (!opened.url.endsWith(`/persons/${person}.html`) || opened.h1 !== want)
    fault(where, `the result opened ${opened.url} showing "${opened.h1}"`);
}

// With scripts off the search stays hidden and the surname index reaches everyone.
async function without_scripts(browser, pages) {
  const tab = await browser.newPage();
  await tab.setJavaScriptEnabled(false);
  await tab.goto(pathToFileURL(path.join(site, "index.html")).href, { waitUntil: "load", timeout: kPageTimeout });
  const shown = await tab.evaluate(() => ({
    search_visible: !!document.querySelector("#search")?.checkVisibility(),
    reached: new Set([...document.querySelectorAll("#names a[href^='persons/']")].map((a) => a.getAttribute("href"))).size,
  }));
  if (shown.search_visible) fault("index.html without scripts", "the search shows, though it cannot work");
  const persons = pages.filter((where) => where.startsWith("persons/")).length;
  if (shown.reached !== persons) fault("index.html without scripts", `the index reaches ${shown.reached} of ${persons} persons`);
  await tab.close();
}

async function screenshot(browser, { page, file }) {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 900, height: 1200 });
  await tab.goto(pathToFileURL(path.join(site, page)).href, { waitUntil: "load", timeout: kPageTimeout });
  await tab.screenshot({ path: file, fullPage: true });
  await tab.close();
}

// The Nu HTML checker (vnu.jar, run by the installed Java) over the pages: no error.
function nu_check(pages) {
  const jar = String(require("vnu-jar"));  // the path of the jar
  let report = "";
  try {
    execFileSync("java", ["-jar", jar, "--errors-only", "--format", "json", ...pages.map((p) => path.join(site, p))],
                 { stdio: ["ignore", "ignore", "pipe"], timeout: 60000 });
  } catch (error) {
    report = error.stderr?.toString() ?? String(error);
  }
  if (report === "") return;
  let messages;
  try {
    messages = JSON.parse(report).messages;
  } catch {
    return fault("Nu HTML checker", report.slice(0, 300));
  }
  for (const m of messages)
    fault(path.relative(site, fileURLToPath(m.url ?? pathToFileURL(site).href)), `Nu: ${m.message} (line ${m.lastLine})`);
}

// axe-core in the page at a screen's and a phone's width: no violation, and at the phone's
// width nothing pushes the page sideways (a chart scrolls inside its own box).
async function audit(browser, pages) {
  const tab = await browser.newPage();
  for (const width of [1280, 390]) {
    await tab.setViewport({ width, height: 900 });
    for (const where of pages) {
      counts.audited++;
      await tab.goto(pathToFileURL(path.join(site, where)).href, { waitUntil: "load", timeout: kPageTimeout });
      await tab.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
      const result = await tab.evaluate(async () => {
        const r = await axe.run(document, { resultTypes: ["violations"] });
        const chart = document.querySelector("div.chart");
        return {
          violations: r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")}`),
          page_width: document.documentElement.scrollWidth, view: window.innerWidth,
          chart_scrolls: chart ? chart.scrollWidth > chart.clientWidth : null,
        };
      });
      for (const v of result.violations) fault(`${where} at ${width} px`, `axe: ${v}`);
      if (result.page_width > result.view) fault(`${where} at ${width} px`, `the page is ${result.page_width} px wide`);
      if (width === 390 && where.endsWith("-pedigree.html") && result.chart_scrolls === false)
        fault(`${where} at ${width} px`, "the wide chart does not scroll inside its box");
    }
  }
  await tab.close();
}

// Up from a person through the boxes of the drawn pedigrees, and back down through the names
// in the descendants charts.
async function click_through(tab, { start, up }) {
  const name = (n) => expected.names[String(n)];
  const arrive = async (n, how) => {
    const shown = await tab.evaluate(() => ({ url: location.pathname, h1: document.querySelector("h1")?.textContent }));
    if (!shown.url.endsWith(`/persons/${n}.html`) || shown.h1 !== name(n))
      throw new Error(`${how} opened ${shown.url} showing "${shown.h1}", not ${name(n)}`);
    counts.clicks++;
  };
  const click = async (selector) => {
    const element = await tab.waitForSelector(selector, { timeout: 5000 });
    await Promise.all([tab.waitForNavigation({ waitUntil: "load" }), element.click()]);
  };
  await tab.bringToFront();
  await tab.setViewport({ width: 1280, height: 900 });
  await tab.goto(pathToFileURL(path.join(site, `persons/${start}.html`)).href, { waitUntil: "load" });
  for (const n of up) {
    await click(`#pedigree svg a[href="${n}.html"]`);
    await arrive(n, `the box of ${name(n)}`);
  }
  const down = [...up].reverse().slice(1).concat([start]);
  for (const n of down) {
    await click('#charts a[href$="-descendants.html"]');
    await click(`div.chart pre a[href="${n}.html"]`);
    await arrive(n, `the name ${name(n)} in the descendants chart`);
  }
}

const started = Date.now();
async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kinroll-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  // The sandbox cannot start for root; users are not root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: option("--chromium"), headless: true, userDataDir: profile, args,
    timeout: 30000, protocolTimeout: 30000,
  });
  try {
    const pages = site_pages(site);
    const queue = expected.visit ? [...expected.visit] : [...pages];
    const visited = new Set(queue);
    for (const where of pages) if (!visited.has(where)) check_file_links(where);
    const tabs = await Promise.all(Array.from({ length: Math.min(kTabs, pages.length) }, () => open_tab(browser)));
    await Promise.all(tabs.map(async (tab) => {
      for (let where = queue.shift(); where !== undefined; where = queue.shift())
        await visit(tab, where).catch((error) => fault(where, `did not load: ${error.message}`));
    }));
    if (expected.clickthrough)
      await click_through(tabs[0], expected.clickthrough).catch((error) => fault("click-through", error.message));
    if (expected.audit) {
      nu_check(expected.audit);
      await audit(browser, expected.audit);
    }
    for (const wanted of expected.searches ?? [])
      await search(tabs[0], wanted).catch((error) => fault(`search "${wanted.text}"`, error.message));
    await without_scripts(browser, pages);
    if (expected.screenshot) await screenshot(browser, expected.screenshot);
    for (const where of [...Object.keys(expected.persons).map((n) => `persons/${n}.html`), ...Object.keys(expected.charts)])
      if (!pages.includes(where)) fault(where, "the site has no such page");
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const watchdog = setTimeout(() => {
  console.log(`FAIL the check did not end within ${kWholeRunTimeout / 1000} s`);
  process.exit(2);
}, kWholeRunTimeout);
try {
  await main();
} catch (error) {
  fault("browser", error.message);
}
clearTimeout(watchdog);
for (const line of faults.slice(0, 50)) console.log(line);
if (faults.length > 50) console.log(`... and ${faults.length - 50} more faults`);
console.log(`checked ${counts.pages} pages in the browser, ${counts.files} from their files, ${counts.links} links, ${counts.persons} persons, ${counts.charts} charts, ` +
            `${counts.searches} searches, ${counts.clicks} clicks, ${counts.audited} audits in ${((Date.now() - started) / 1000).toFixed(1)} s: ${faults.length} faults`);
process.exit(faults.length === 0 ? 0 : 1);
