// The pages of a site: a person page whole, the index of names, the chart pages holding the
// charts program's own lines, and names and notes with markup shown as text everywhere.
#include <regex>

#include "charts/charts/chart_run.h"
#include "console/cp437.h"
#include "drawing/drawing.h"
#include "site/chart_pages.h"
#include "site/index_page.h"
#include "site/pedigree_picture.h"
#include "site/text.h"
#include "tests/site/site_support.h"

namespace kinroll_test {
namespace {

// Each test starts from a site freshly built by the real command line from the shared sample
// family. SetUp runs first and loads the written folder into `files`, so the tests look things up
// in memory rather than on disk. A fatal failure in SetUp keeps the test body from running on an
// empty map.
class PagesTest : public SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    write_data(family());
    // The angle brackets in the title are deliberate input: the pages below must show them as
    // &lt;Smiths&gt;.
    const CommandResult result = kinroll({"site", "--data", "data", "-o", "site", "--title", "The <Smiths>"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The family's numbers run to 10 but only 9 persons are counted, because record 5 is a further
    // marriage of person 3 and gets no page of its own.
    EXPECT_EQ(result.out, "kinroll site: 9 persons, 30 files, " + std::to_string(total_bytes()) + " bytes in site\n");
    files = folder_files("site");
  }
  // Reads the folder again instead of using `files`, since SetUp needs the sum before that map is
  // filled.
  std::size_t total_bytes() const {
    std::size_t total = 0;
    for (const auto& [path, bytes] : folder_files("site")) total += bytes.size();
    return total;
  }
  // A missing path is a non-fatal failure. The lookup then inserts an empty string, so the
  // returned reference stays valid and the test can go on; that insertion is why this is not
  // const. Checks that a page is absent must use files.count instead.
  const std::string& file(const std::string& path) {
    EXPECT_TRUE(files.count(path)) << path;
    return files[path];
  }
  // The part of `html` from the first `from` to the end of the first `to` after it.
  static std::string part(const std::string& html, const std::string& from, const std::string& to) {
    // A missing `from` comes back as a readable marker, so the failed comparison says which piece
    // was not found.
    const std::size_t start = html.find(from);
    if (start == std::string::npos) return "(no " + from + ")";
    // The search for `to` begins where `from` begins, not after it, so `to` must not occur inside
    // `from`. If `to` is missing, the rest of the page is returned.
    const std::size_t end = html.find(to, start);
    return end == std::string::npos ? html.substr(start) : html.substr(start, end + to.size() - start);
  }
  std::map<std::string, std::string> files;
};

// Undoes the escaping of page text so that it can be compared with plain chart lines. &amp; has to
// come last: decoded first, the text &amp;lt; would become &lt; and then wrongly <.
std::string unescaped(std::string text) {
  for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}) {
    // The search resumes after the replaced character, so a decoded & is not read again as the
    // start of an entity: &amp;amp; gives &amp; and not a bare &.
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + c.size()))
      text.replace(at, entity.size(), c);
  }
  return text;
}

TEST_F(PagesTest, APersonPageShowsTheWholeIndividualWithEveryNameLinked) {
  // The drawn pedigree is the drawing code's, set in the page as its own element: its names
  // are text, and each box of a person is a link to that person's page, titled with the name.
  std::string page = file("persons/3.html");
  // The drawing is cut out by position, because it is checked by its boxes and opening tag while
  // the rest of the page is compared literally.
  const std::size_t svg = page.find("<svg"), svg_end = page.find("</svg>");
  ASSERT_NE(svg_end, std::string::npos);
  // The 6 is the length of the closing </svg> tag, which belongs to the piece.
  const std::string drawn = page.substr(svg, svg_end + 6 - svg);
  std::vector<std::string> boxes;
  // The three groups are the link's address, its title and the name drawn in the box. Stopping at
  // the next < is enough because names stand escaped in the drawing.
  const std::regex box(R"re(<a class="p" href="([0-9]+\.html)"><title>([^<]*)</title><rect[^>]*/><text class="n"[^>]*>([^<]*)</text>)re");
  for (auto it = std::sregex_iterator(drawn.begin(), drawn.end(), box); it != std::sregex_iterator(); ++it)
    boxes.push_back((*it)[1].str() + " " + (*it)[2].str() + " / " + (*it)[3].str());
  EXPECT_EQ(boxes, (std::vector<std::string>{"1.html Adam Smith / Adam Smith", "2.html Eve Brown / Eve Brown",
                                             "3.html John Smith / John Smith"}));
  // The expected text is exactly 70 characters long and stops after the word width, so the
  // drawing's measurements are left out of the check.
  EXPECT_EQ(drawn.substr(0, 70), "<svg role=\"group\" aria-label=\"Pedigree of John Smith\" class=\"kp\" width");
  // With a short placeholder in place of the drawing, the comparison below covers the whole page
  // without depending on drawing coordinates.
  page.replace(svg, svg_end + 6 - svg, "<svg/>");
  // John's records 3 and 5 appear as two marriages on one page. Family sheets are named by
  // marriage record, hence 5-family.html, while the other charts use his person number 3. Paul
  // shares only the father, so he is listed as a half-brother.
  EXPECT_EQ(page, R"(<!DOCTYPE html>
<html lang="en">
<meta charset="utf-8">
<base href="../persons/">
<meta name="viewport" content="width=device-width,initial-scale=1">
<title>John Smith – The &lt;Smiths&gt;</title>
<link rel="stylesheet" href="../style.css">
<header><a href="../index.html">The &lt;Smiths&gt;: index of names</a></header>
<main>
<h1>John Smith</h1>
<dl class="facts">
<dt>Sex</dt><dd class="sex">Male</dd>
<dt>Born</dt><dd class="born"><time datetime="1801-09-09">9 Sep 1801</time> in Salem</dd>
<dt>Person number</dt><dd class="number">3</dd>
</dl>
<section id="parents">
<h2>Parents</h2>
<dl>
<dt>Father</dt><dd class="father"><a href="1.html">Adam Smith</a></dd>
<dt>Mother</dt><dd class="mother"><a href="2.html">Eve Brown</a></dd>
</dl>
</section>
<section id="marriages">
<h2>Marriages and children</h2>
<section class="marriage" data-record="3">
<h3>Married to <a href="4.html">Mary &lt;script&gt;x()&lt;/script&gt;</a></h3>
<p>Married <time datetime="1825-06-05">5 Jun 1825</time></p>
<h4>Children</h4>
<ol class="children">
<li><a href="7.html">Ann Smith</a> (1826–)</li>
</ol>
</section>
<section class="marriage" data-record="5">
<h3>Married to <a href="6.html">Sue Green</a></h3>
<p>Married <time datetime="1840-07-07">7 Jul 1840</time> in Salem</p>
<h4>Children</h4>
<ol class="children">
<li><a href="8.html">Tom Smith</a></li>
</ol>
</section>
</section>
<section id="siblings">
<h2>Brothers and sisters</h2>
<h3>Half-brothers and half-sisters</h3>
<ul class="half-siblings">
<li><a href="9.html">Paul Smith</a> (1810–)</li>
</ul>
</section>
<section id="pedigree">
<h2>Pedigree</h2>
<figure>
<svg/>
<figcaption>The ancestors of John Smith, drawn.</figcaption>
</figure>
</section>
<section id="charts">
<h2>Charts</h2>
<ul>
<li><a href="../charts/3-pedigree.html">Pedigree chart of John Smith</a></li>
<li><a href="../charts/3-ancestors.html">Ancestors chart of John Smith</a></li>
<li><a href="../charts/3-descendants.html">Descendants chart of John Smith</a></li>
<li><a href="../charts/3-family.html">Family group sheet of John Smith and Mary &lt;script&gt;x()&lt;/script&gt;</a></li>
<li><a href="../charts/5-family.html">Family group sheet of John Smith and Sue Green</a></li>
</ul>
</section>
</main>
<footer>Made with kinroll site.</footer>
)");
}

TEST_F(PagesTest, ThePartsOfOtherPersonPages) {
  // Children of an unrecorded mother, a note pad, a person without parents or marriages.
  EXPECT_EQ(part(file("persons/1.html"), "<section class=\"marriage\" data-record=\"0\">", "</section>"),
            R"(<section class="marriage" data-record="0">
<h3>Children, other parent not recorded</h3>
<h4>Children</h4>
<ol class="children">
<li><a href="9.html">Paul Smith</a> (1810–)</li>
</ol>
</section>)");
  // The two notes share one paragraph, parted by a line break, and the markup in the second must
  // come out as entities.
  EXPECT_EQ(part(file("persons/1.html"), "<section id=\"notes\">", "</section>"), R"(<section id="notes">
<h2>Note pad</h2>
<p class="notes">Farmer at Lynn.
&lt;b&gt;Bold&lt;/b&gt; &amp; &lt;img src=x onerror=alert(1)&gt;</p>
</section>)");
  // Reading from the heading to the first closing section tag takes in the facts as well, which
  // shows that a person without a recorded birth gets no Born row at all.
  EXPECT_EQ(part(file("persons/10.html"), "<h1>", "</section>"), R"(<h1>Ida Öberg</h1>
<dl class="facts">
<dt>Sex</dt><dd class="sex">Female</dd>
<dt>Person number</dt><dd class="number">10</dd>
</dl>
<section id="parents">
<h2>Parents</h2>
<dl>
<dt>Father</dt><dd class="father">not recorded</dd>
<dt>Mother</dt><dd class="mother">not recorded</dd>
</dl>
</section>)");
  // A birth known to the month gives a datetime of year and month, with no invented day.
  EXPECT_EQ(part(file("persons/2.html"), "<dt>Born", "\n"),
            "<dt>Born</dt><dd class=\"born\"><time datetime=\"1780-03\">Mar 1780</time></dd>\n");
}

TEST_F(PagesTest, TheIndexFilesEveryoneUnderTheirSurnameAndLetter) {
  const std::string& index = file("index.html");
  EXPECT_EQ(part(index, "<h1>", "</p>"), "<h1>The &lt;Smiths&gt;</h1>\n<p class=\"summary\">9 persons in 3 generations.</p>");
  std::string letters;
  // A letter is a link only where a surname is filed under it: Brown, Green and Smith here. The
  // others stay in the row as plain text.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string l(1, c);
    letters += c == 'B' || c == 'G' || c == 'S' ? "<li><a href=\"#letter-" + l + "\">" + l + "</a></li>\n"
                                                : "<li><span class=\"empty\">" + l + "</span></li>\n";
  }
  // Headings beyond Z are numbered on from 27 in their ids, so Ö needs no special character in its
  // address. Mary's last word starts with <, which is no letter, so she goes under Other.
  letters += "<li><a href=\"#letter-27\">Ö</a></li>\n<li><a href=\"#letter-28\">Other</a></li>\n";
  EXPECT_EQ(part(index, "<ul class=\"letters\">", "</ul>"), "<ul class=\"letters\">\n" + letters + "</ul>");
  // Within a surname the order is by given name, not by number: persons 1, 7, 3, 9, 8.
  EXPECT_EQ(part(index, "<section id=\"letter-S\"", "</section>"), R"(<section id="letter-S" class="letter">
<h3>S</h3>
<h4>Smith</h4>
<ul>
<li><a href="persons/1.html">Adam Smith</a> (1776–1840)</li>
<li><a href="persons/7.html">Ann Smith</a> (1826–)</li>
<li><a href="persons/3.html">John Smith</a> (1801–)</li>
<li><a href="persons/9.html">Paul Smith</a> (1810–)</li>
<li><a href="persons/8.html">Tom Smith</a></li>
</ul>
</section>)");
  EXPECT_EQ(part(index, "<section id=\"letter-27\"", "</section>"), R"(<section id="letter-27" class="letter">
<h3>Ö</h3>
<h4>Öberg</h4>
<ul>
<li><a href="persons/10.html">Ida Öberg</a></li>
</ul>
</section>)");
  EXPECT_EQ(file("search-index.js"),
            "// The names of the site for its search: generated by kinroll site.\n"
            R"(window.kinrollNames = [{"n":1,"name":"Adam Smith","years":"1776\u20131840"},)"
            R"({"n":2,"name":"Eve Brown","years":"1780\u2013"},{"n":3,"name":"John Smith","years":"1801\u2013"},)"
            R"({"n":4,"name":"Mary <script>x()</script>","years":""},{"n":6,"name":"Sue Green","years":""},)"
            R"({"n":7,"name":"Ann Smith","years":"1826\u2013"},{"n":8,"name":"Tom Smith","years":""},)"
            R"({"n":9,"name":"Paul Smith","years":"1810\u2013"},{"n":10,"name":"Ida \u00d6berg","years":""}];)"
            "\n");
}

// The links of a piece of a page: each "text -> address", in order.
std::vector<std::string> links_in(const std::string& html) {
  std::vector<std::string> links;
  // Matches anchors whose sole attribute is href. The link text is kept as it stands in the page,
  // so expected names still carry their entities.
  const std::regex link(R"re(<a href="([^"]*)">([^<]*)</a>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
    links.push_back((*it)[2].str() + " -> " + (*it)[1].str());
  return links;
}

TEST_F(PagesTest, ChartPagesHoldTheChartsProgramsLinesExactlyWithEveryNameLinked) {
  // The test opens the same data itself, so that it can ask the charts code for the lines the
  // pages should hold.
  charts::open_data_base_folder("data");
  struct Case {
    std::string path;
    charts::ChartKind kind;
    int person;
    int generations;
    std::vector<std::string> links;  // every name in the chart, in the order it stands
  };
  const std::vector<Case> cases{
      {"charts/7-pedigree.html", charts::ChartKind::pedigree, 7, 4,
       {"Ann Smith -> 7.html", "Adam Smith -> 1.html", "John Smith -> 3.html", "Eve Brown -> 2.html",
        "Mary &lt;script&gt;x()&lt;/script&gt; -> 4.html"}},
      {"charts/9-ancestors.html", charts::ChartKind::ancestors, 9, 11, {"Paul Smith -> 9.html", "Adam Smith -> 1.html", "Paul Smith -> 9.html"}},
      {"charts/1-descendants.html", charts::ChartKind::descendants, 1, 99,
       {"Adam Smith -> 1.html", "Adam Smith -> 1.html", "John Smith -> 3.html", "Ann Smith -> 7.html", "Tom Smith -> 8.html",
        "Paul Smith -> 9.html"}},
      // The sheet of John's further marriage record 5 links its names to John's one page.
      {"charts/5-family.html", charts::ChartKind::family, 5, 4,
       {"John Smith -> 3.html", "John Smith -> 3.html", "Sue Green -> 6.html", "Adam Smith -> 1.html", "Eve Brown -> 2.html",
        "Tom Smith -> 8.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string expected;
    // The request is built by the site's own function from the case's kind, number and
    // generations; for a family sheet the number is a marriage record.
    const charts::ChartLines chart = charts::chart_lines(site::site_chart_request(c.kind, c.person, c.generations));
    for (const std::string& line : chart.lines) expected += console::cp437::to_utf8(line) + "\n";
    // Guards the comparison below: an empty chart could otherwise match an empty page.
    ASSERT_GT(chart.lines.size(), 5u);
    const std::string pre = part(file(c.path), "<pre>", "</pre>");
    // Drops the 5 characters of <pre> in front and the 6 of </pre> behind, 11 in all.
    const std::string text = pre.substr(5, pre.size() - 11);
    EXPECT_EQ(links_in(text), c.links);
    // Links are removed before the entities are decoded, so markup that belongs to a name cannot
    // be taken for a link. Since just numbered page links are stripped, any other tag would remain
    // and fail the comparison.
    EXPECT_EQ(unescaped(std::regex_replace(text, std::regex("<a href=\"[0-9]+\\.html\">|</a>"), "")), expected);
  }
  // Though the file is named after record 5, the way back leads to 3.html, the page of the
  // individual who owns that record.
  EXPECT_EQ(part(file("charts/5-family.html"), "<h1", "<pre>"),
            "<h1 id=\"chart-title\">Family group sheet of John Smith and Sue Green</h1>\n"
            "<p><a href=\"3.html\">Back to the page of John Smith</a></p>\n"
            "<div class=\"chart\" role=\"region\" aria-labelledby=\"chart-title\" tabindex=\"0\"><pre>");
  // A chart that would name nobody but the person has no page; a couple has one sheet.
  for (const char* missing : {"charts/4-ancestors.html", "charts/10-pedigree.html", "charts/10-ancestors.html", "charts/7-descendants.html",
                              "charts/10-family.html", "charts/4-family.html", "charts/6-family.html"})
    EXPECT_EQ(files.count(missing), 0u) << missing;
}

TEST_F(PagesTest, MarkupInNamesAndNotesStandsAsTextOnEveryPage) {
  // Looks for the raw beginnings of the markup planted in a name and a note; their escaped forms
  // start with &lt; and do not match.
  const std::regex markup(R"(<script>x|<b>Bold|<img )");
  const std::regex script_tag("<script[^>]*>");
  // Counting the pages with the escaped name shows that the search for raw markup really passed
  // over pages where it could have appeared.
  int pages_with_the_name = 0;
  for (const auto& [path, bytes] : files) {
    SCOPED_TRACE(path);
    if (path == "search-index.js") continue;  // a script's string, given to the page as text
    EXPECT_FALSE(std::regex_search(bytes, markup));
    // Every script a page has is one of the site's own files.
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), script_tag); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(it->str() == "<script src=\"search-index.js\" defer>" || it->str() == "<script src=\"search.js\" defer>") << it->str();
    if (bytes.find("Mary &lt;script&gt;x()&lt;/script&gt;") != std::string::npos) ++pages_with_the_name;
  }
  // Her own page and descendants chart, her husband's and daughter's pages and charts, the
  // descendants charts of his parents, the couple's sheet, the index.
  EXPECT_GE(pages_with_the_name, 9);
}

TEST(SiteTextTest, AnSvgElementBecomesANamedGroupOfThePage) {
  // The role and label go in ahead of the existing attributes, and the newline after the closing
  // tag is dropped. The label is handed over already escaped and must not be escaped again.
  EXPECT_EQ(site::inline_svg("<svg class=\"kp\" viewBox=\"0 0 10 10\">\n<path d=\"M0 0\"/>\n</svg>\n", "Pedigree of Mary &lt;b&gt;"),
            "<svg role=\"group\" aria-label=\"Pedigree of Mary &lt;b&gt;\" class=\"kp\" viewBox=\"0 0 10 10\">\n<path d=\"M0 0\"/>\n</svg>");
  // Text without an svg element yields an empty string rather than being passed on to the page.
  EXPECT_EQ(site::inline_svg("not a picture", "x"), "");
}

TEST(SiteTextTest, DatesReadAsTheyAreMeant) {
  // A blank or 00 day leaves month and year, and a blank month as well leaves the year. A field of
  // blanks or of nulls gives nothing. What cannot be read as a date, such as day 32 or a day
  // without a month, is shown as typed, with markup escaped and no time element.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"04JUL1776", "<time datetime=\"1776-07-04\">4 Jul 1776</time>"},
      {"  jul1776", "<time datetime=\"1776-07\">Jul 1776</time>"},
      {"     1776", "<time datetime=\"1776\">1776</time>"},
      {"00DEC1900", "<time datetime=\"1900-12\">Dec 1900</time>"},
      {"         ", ""},
      {std::string(9, '\0'), ""},
      {"04   1776", "04   1776"},
      {"32JAN1800", "32JAN1800"},
      {"ABOUT1800", "ABOUT1800"},
      {"<1>JUL17", "&lt;1&gt;JUL17"},
  };
  for (const auto& [field, html] : cases) EXPECT_EQ(site::date_html(field), html) << field;
}

TEST(SiteTextTest, SurnamesAndTheirLetters) {
  struct Case {
    std::string name, surname, letter;
  };
  // The surname is the last word with trailing blanks ignored, and a single name serves as its own
  // surname. Letters are raised to capitals, ö to Ö included, while a digit or an empty surname
  // gives no letter.
  const std::vector<Case> cases{
      {"Anna lind", "lind", "L"},
      {"Gustav Sjöberg  ", "Sjöberg", "S"},
      {"Erik öberg", "öberg", "Ö"},
      {"Åsa Åberg", "Åberg", "Å"},
      {"Cher", "Cher", "C"},
      {"John 3rd", "3rd", ""},
      {" ", "", ""},
  };
  for (const Case& c : cases) {
    // The name goes in through cp and the surname is compared in that same form, whereas the index
    // letter is compared directly with the literal in the table.
    const std::string surname = site::surname_of(cp(c.name));
    EXPECT_EQ(surname, cp(c.surname)) << c.name;
    EXPECT_EQ(site::index_letter(surname), c.letter) << c.name;
  }
}

}  // namespace
}  // namespace kinroll_test
