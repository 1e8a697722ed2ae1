#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <set>

#include "report/event_context.h"
#include "report/query_pipeline.h"
#include "report/report_layout.h"
#include "report/text_measurer.h"
#include "report_fixtures.h"

using namespace report;
using testing_report::findText;
using testing_report::ScratchDatabase;
using testing_report::textOf;
using testing_report::VectorPipeline;

namespace {

// A4 portrait, 10 mm margins, a 20 mm page header and a page footer: the body runs from
// 30 mm down to 277 mm less the footer.
constexpr int bodyTop = 30000;

Item label(const QString& text, int left = 0, int top = 0) {
    Item it;
    it.kind = ItemKind::Label;
    it.text = text;
    it.left = left;
    it.top = top;
    it.width = 60000;
    it.height = 3000;
    return it;
}

Item dataField(const QString& field, const QString& format, int left = 0, int top = 0) {
    Item it;
    it.kind = ItemKind::DataField;
    it.field = field;
    it.displayFormat = format;
    it.left = left;
    it.top = top;
    it.width = 60000;
    it.height = 3000;
    return it;
}

std::vector<std::vector<engine::Value>> numberedRows(int n) {
    std::vector<std::vector<engine::Value>> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({engine::Value::fromInteger(i)});
    return rows;
}

void basicPage(Report& r, int footerHeight) {
    r.page.marginTop = r.page.marginBottom = r.page.marginLeft = r.page.marginRight = 10000;
    r.pageHeader.height = 20000;
    r.pageHeader.add(label("HEADER"));
    r.pageFooter.height = footerHeight;
    r.pageFooter.add(label("FOOTER"));
}

struct BandCase {
    const char* name;
    int detailHeight;
    int rows;
    int footerHeight;
    int pages;
    // row -> (page, y)
    std::vector<std::tuple<int, int, int>> expect;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandPlacement : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandPlacement, EachBandLandsWhereExpected) {
    const BandCase& c = GetParam();
    VectorPipeline data({"N"}, numberedRows(c.rows));
    Report r;
    basicPage(r, c.footerHeight);
    r.pipeline = &data;
    r.detail.height = c.detailHeight;
    r.detail.add(dataField("N", "\"row \"0"));
    auto doc = ReportLayout(r).run();
    EXPECT_EQ(doc->pageCount(), c.pages);
    const auto rows = findText(*doc, "row ");
    ASSERT_EQ(int(rows.size()), c.rows) << "every row printed exactly once";
    for (const auto& [row, page, y] : c.expect) {
        EXPECT_EQ(rows[row - 1].page, page) << "row " << row;
        EXPECT_EQ(rows[row - 1].y, y) << "row " << row;
    }
    // Every page has its header at the top margin.
    EXPECT_EQ(int(findText(*doc, "HEADER").size()), doc->pageCount());
}

INSTANTIATE_TEST_SUITE_P(
    Layout, BandPlacement,
    ::testing::Values(
        // 13 bands of 19 mm fill the 247 mm body exactly.
        BandCase{"ExactFit",
                 19000,
                 14,
                 10000,
                 2,
                 {{1, 1, bodyTop}, {13, 1, bodyTop + 12 * 19000}, {14, 2, bodyTop}}},
        BandCase{"OneUnitTooTall",
                 19001,
                 14,
                 10000,
                 2,
                 {{12, 1, bodyTop + 11 * 19001}, {13, 2, bodyTop}, {14, 2, bodyTop + 19001}}},
        // A band taller than the body is split: its top part on one page, the rest on the next;
        // the second band then starts on a fresh page.
        BandCase{"TallerThanAPage", 300000, 2, 10000, 4, {{1, 1, bodyTop}, {2, 3, bodyTop}}},
        // A footer taller than the page leaves no body: every band gets a page of its own and
        // the layout ends.
        BandCase{"FooterTallerThanAPage",
                 5000,
                 3,
                 400000,
                 3,
                 {{1, 1, bodyTop}, {2, 2, bodyTop}, {3, 3, bodyTop}}},
        BandCase{"NoRows", 5000, 0, 10000, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, FooterTallerThanThePageIsCutAtThePrintableArea) {
    VectorPipeline data({"N"}, numberedRows(1));
    Report r;
    basicPage(r, 400000);
    r.pipeline = &data;
    r.detail.height = 5000;
    auto doc = ReportLayout(r).run();
    for (const Primitive& p : doc->pages[0].primitives) {
        if (p.kind == Primitive::Kind::Text && p.lines.value(0) == "FOOTER") {
            ASSERT_FALSE(p.clipRect.isEmpty());
            EXPECT_EQ(p.clipRect.top(), 10000);
            EXPECT_EQ(p.clipRect.bottom() + 1, 287000);
        }
    }
}

TEST(Layout, StretchingMemoPushesTheBandAndSplitsAcrossPages) {
    QStringList lines;
    for (int i = 1; i <= 120; ++i) lines << QStringLiteral("line %1").arg(i);
    VectorPipeline data(
        {"M", "N"},
        {{engine::Value::fromText("a\nb\nc"), engine::Value::fromInteger(1)},
         {engine::Value::fromText("z"), engine::Value::fromInteger(2)},
         {engine::Value::fromText(lines.join('\n').toStdString()), engine::Value::fromInteger(3)},
         {engine::Value::fromText("z"), engine::Value::fromInteger(4)}});
    Report r;
    basicPage(r, 10000);
    r.pipeline = &data;
    r.detail.height = 3704;
    r.detail.dynamicHeight = true;
    Item memo = dataField("M", "", 70000, 0);
    memo.kind = ItemKind::Memo;
    memo.stretch = true;
    memo.height = 3704;
    r.detail.add(memo);
    r.detail.add(dataField("N", "\"row \"0"));
    auto doc = ReportLayout(r).run();

    const int lh = TextMeasurer::instance().lineHeight(memo.font);
    ASSERT_GT(lh, 0);
    const auto rows = findText(*doc, "row ");
    ASSERT_EQ(rows.size(), 4u);
    // Three memo lines push the second band down by three lines.
    EXPECT_EQ(rows[1].page, 1);
    EXPECT_EQ(rows[1].y - rows[0].y, std::max(3704, 3 * lh));
    // The long memo cannot fit below them: it starts on a new page and is split.
    EXPECT_EQ(rows[2].page, 2);
    EXPECT_EQ(rows[2].y, bodyTop);
    // The long memo runs over pages, every line once and in order.
    const auto memoLines = findText(*doc, "line ");
    ASSERT_EQ(memoLines.size(), 120u);
    for (int i = 1; i < 120; ++i) {
        const bool samePage = memoLines[i].page == memoLines[i - 1].page;
        if (samePage)
            EXPECT_EQ(memoLines[i].y - memoLines[i - 1].y, lh);
        else
            EXPECT_EQ(memoLines[i].y, bodyTop) << "continued lines start at the body's top";
    }
    EXPECT_GT(memoLines.back().page, 1);
    EXPECT_EQ(rows[3].page, memoLines.back().page);
    EXPECT_EQ(rows[3].y, memoLines.back().y + lh);
}

// Two groups: A with 10 rows (210 mm with its header) and B with `bRows` rows.
Report groupedReport(VectorPipeline& data, bool keepTogether, bool repeatHeader) {
    Report r;
    basicPage(r, 10000);
    r.pipeline = &data;
    r.detail.height = 19000;
    r.detail.add(dataField("N", "\"row \"0"));
    Group g;
    g.name = "G";
    g.breakField = "G";
    g.keepTogether = keepTogether;
    g.reprintHeaderOnNewPage = repeatHeader;
    g.header.height = 10000;
    g.header.add(dataField("G", ""));
    r.groups.push_back(g);
    return r;
}

std::vector<std::vector<engine::Value>> groupRows(int aRows, int bRows) {
    std::vector<std::vector<engine::Value>> rows;
    int n = 0;
    for (int i = 0; i < aRows; ++i)
        rows.push_back({engine::Value::fromText("grpA"), engine::Value::fromInteger(++n)});
    for (int i = 0; i < bRows; ++i)
        rows.push_back({engine::Value::fromText("grpB"), engine::Value::fromInteger(++n)});
    return rows;
}

TEST(Layout, KeepTogetherMovesAGroupThatDoesNotFitToTheNextPage) {
    struct Case {
        bool keep;
        int bHeaderPage, bHeaderY, row11Page;
    } cases[] = {
        {true, 2, bodyTop, 2},
        {false, 1, bodyTop + 10000 + 10 * 19000, 1},
    };
    for (const Case& c : cases) {
        VectorPipeline data({"G", "N"}, groupRows(10, 5));
        Report r = groupedReport(data, c.keep, false);
        auto doc = ReportLayout(r).run();
        const auto headers = findText(*doc, "grpB");
        ASSERT_EQ(headers.size(), 1u) << "keep " << c.keep;
        EXPECT_EQ(headers[0].page, c.bHeaderPage) << "keep " << c.keep;
        EXPECT_EQ(headers[0].y, c.bHeaderY) << "keep " << c.keep;
        const auto rows = findText(*doc, "row ");
        ASSERT_EQ(rows.size(), 15u);
        EXPECT_EQ(rows[10].page, c.row11Page);
        EXPECT_EQ(rows[10].y, c.bHeaderY + 10000);
    }
}

TEST(Layout, KeepTogetherOfAGroupLongerThanAPageStartsItOnAFreshPageOnce) {
    VectorPipeline data({"G", "N"}, groupRows(10, 30));
    Report r = groupedReport(data, true, false);
    auto doc = ReportLayout(r).run();
    const auto headers = findText(*doc, "grpB");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].page, 2);
    EXPECT_EQ(findText(*doc, "row ").size(), 40u);
    EXPECT_EQ(doc->pageCount(), 4);  // 12 rows and the header on page 2, 13 on page 3, 5 on page 4
}

TEST(Layout, GroupHeaderRepeatsOnEveryPageTheGroupRunsOnto) {
    VectorPipeline data({"G", "N"}, groupRows(30, 0));
    Report r = groupedReport(data, false, true);
    auto doc = ReportLayout(r).run();
    const auto headers = findText(*doc, "grpA");
    ASSERT_EQ(int(headers.size()), doc->pageCount());
    for (int i = 0; i < int(headers.size()); ++i) {
        EXPECT_EQ(headers[i].page, i + 1);
        EXPECT_EQ(headers[i].y, bodyTop);
    }
    const auto rows = findText(*doc, "row ");
    // 12 rows follow the header on page 1 (10 + 12 * 19 = 238 of 247 mm); row 13 follows the
    // repeated header on page 2.
    EXPECT_EQ(rows[12].page, 2);
    EXPECT_EQ(rows[12].y, bodyTop + 10000);
}

TEST(Layout, PrintOnlyWhenChangedAndAlternateRows) {
    VectorPipeline data({"G", "N"}, groupRows(3, 2));
    Report r;
    basicPage(r, 10000);
    r.pipeline = &data;
    r.detail.height = 4000;
    r.detail.alternateColor = QColor(192, 192, 192);
    Item g = dataField("G", "", 0, 0);
    g.printOnlyWhenChanged = true;
    r.detail.add(g);
    r.detail.add(dataField("N", "\"row \"0", 70000, 0));
    auto doc = ReportLayout(r).run();
    EXPECT_EQ(findText(*doc, "grpA").size(), 1u);
    EXPECT_EQ(findText(*doc, "grpB").size(), 1u);
    int shaded = 0;
    for (const Primitive& p : doc->pages[0].primitives)
        if (p.kind == Primitive::Kind::Rect && p.fill == QColor(192, 192, 192)) ++shaded;
    EXPECT_EQ(shaded, 2);  // rows 2 and 4
}

TEST(Layout, EventsRunBeforeTheReportAndEveryBandAndAfterEachGroup) {
    VectorPipeline data({"G", "N"}, groupRows(2, 1));
    Report r = groupedReport(data, false, false);
    r.detail.items.push_back(label("LAST", 100000, 0));
    r.detail.items.back().name = "Last";
    r.detail.items.back().visible = false;
    QStringList log;
    r.beforePrint = [&](Report&) { log << "report"; };
    r.detail.beforePrint = [&](EventContext& ctx, Band&) {
        // The script of a detail band: an item shown on the last row of its group only.
        ctx.item("Last")->visible = ctx.value("N").integerValue() != 1;
        log << QStringLiteral("detail %1").arg(ctx.value("N").integerValue());
    };
    r.groups[0].afterGroup = [&](EventContext& ctx, Group&) {
        log << QStringLiteral("after %1").arg(QString::fromStdString(ctx.value("G").textValue()));
    };
    auto doc = ReportLayout(r).run();
    EXPECT_EQ(log, QStringList(
                       {"report", "detail 1", "detail 2", "after grpA", "detail 3", "after grpB"}));
    EXPECT_EQ(findText(*doc, "LAST").size(), 2u);
}

TEST(Layout, PageNumbersAndPageCountAreFilledInAfterLayout) {
    VectorPipeline data({"N"}, numberedRows(30));
    Report r;
    basicPage(r, 10000);
    Item n;
    n.kind = ItemKind::SystemValue;
    n.system = SystemValueKind::PageNofM;
    n.left = 100000;
    n.width = 50000;
    r.pageFooter.add(n);
    r.pipeline = &data;
    r.detail.height = 19000;
    auto doc = ReportLayout(r).run();
    ASSERT_EQ(doc->pageCount(), 3);
    const auto marks = findText(*doc, "Página ");
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].text, "Página 1 de 3");
    EXPECT_EQ(marks[2].text, "Página 3 de 3");
    EXPECT_EQ(marks[2].page, 3);
}

TEST(Layout, CancellingKeepsThePagesLaidOutSoFar) {
    VectorPipeline data({"N"}, numberedRows(2000));
    Report r;
    basicPage(r, 10000);
    r.pipeline = &data;
    r.detail.height = 5000;
    r.detail.add(dataField("N", "\"row \"0"));
    ReportLayout layout(r);
    int calls = 0;
    layout.setProgress([&](const LayoutProgress& p) {
        ++calls;
        return p.pages < 3;
    });
    auto doc = layout.run();
    EXPECT_FALSE(doc->complete);
    EXPECT_EQ(doc->pageCount(), 3);
    EXPECT_GT(calls, 0);
    EXPECT_LT(findText(*doc, "row ").size(), 2000u);
}

TEST(Layout, OutlineHasAGroupNodePerGroupAndAPageNodePerPage) {
    VectorPipeline data({"G", "N"}, groupRows(10, 5));
    Report r = groupedReport(data, true, false);
    auto doc = ReportLayout(r).run();
    ASSERT_EQ(doc->outline.size(), 3u);
    EXPECT_EQ(doc->outline[0].text, "grpA");
    EXPECT_EQ(doc->outline[0].page, 0);
    EXPECT_EQ(doc->outline[1].text, "grpB");
    EXPECT_EQ(doc->outline[1].page, 1) << "the node follows the group to its page";
    EXPECT_EQ(doc->outline[2].children.size(), size_t(doc->pageCount()));
}

// Sums over a real query: per group, per page and per report, nulls left out, counts.
TEST(Layout, SumsPerGroupPageAndReportOverAQuery) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScratchDatabase db;
    db.exec("CREATE TABLE t(g TEXT, v REAL, n INTEGER)");
    db.exec(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) "
        "INSERT INTO t SELECT 'A', 0.1, i FROM c");
    db.exec("INSERT INTO t VALUES ('B', 1234.5, 1001)");
    db.exec("INSERT INTO t VALUES ('B', NULL, 1002)");
    db.exec("INSERT INTO t VALUES ('B', -0.5, 1003)");
    engine::Query q;
    q.setSql("SELECT g, v, n FROM t ORDER BY n");
    q.open();
    QueryPipeline pipe("t", q);

    Report r;
    basicPage(r, 10000);
    r.pipeline = &pipe;
    r.detail.height = 4000;
    r.detail.add(dataField("v", "\"val \"0.00;\"val \"-0.00"));
    Item pageSum;
    pageSum.kind = ItemKind::Calc;
    pageSum.field = "v";
    pageSum.reset = ResetScope::Page;
    pageSum.displayFormat = "\"page \"0.00";
    pageSum.width = 60000;
    r.pageFooter.add(pageSum);
    Group g;
    g.name = "grp";
    g.breakField = "g";
    g.footer.height = 5000;
    Item groupSum = pageSum;
    groupSum.reset = ResetScope::Group;
    groupSum.resetGroup = "grp";
    groupSum.displayFormat = "\"group \"#,0.00";
    g.footer.add(groupSum);
    Item groupCount = groupSum;
    groupCount.calc = CalcKind::Count;
    groupCount.displayFormat = "\"count \"0";
    groupCount.left = 100000;
    g.footer.add(groupCount);
    r.groups.push_back(g);
    Item total = pageSum;
    total.reset = ResetScope::Report;
    total.displayFormat = "\"total \"#,0.00";
    r.summary.height = 5000;
    r.summary.add(total);
    auto doc = ReportLayout(r).run();

    const auto groups = findText(*doc, "group ");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].text, "group 100.00") << "a thousand times 0.1, no drift";
    EXPECT_EQ(groups[1].text, "group 1,234.00");
    const auto counts = findText(*doc, "count ");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].text, "count 1000");
    EXPECT_EQ(counts[1].text, "count 2") << "the null is not counted";
    EXPECT_EQ(textOf(*doc, "total "), "total 1,334.00");

    // Each page footer shows the sum of the values printed on that page.
    const auto values = findText(*doc, "val ");
    const auto pages = findText(*doc, "page ");
    ASSERT_EQ(int(pages.size()), doc->pageCount());
    for (const auto& p : pages) {
        double expected = 0;
        for (const auto& v : values)
            if (v.page == p.page) expected += v.text.mid(4).toDouble();
        EXPECT_EQ(p.text, QStringLiteral("page %1").arg(expected, 0, 'f', 2)) << "page " << p.page;
    }
    EXPECT_TRUE(q.active()) << "the report never closes its query";
    QLocale::setDefault(QLocale::c());
}

TEST(Layout, SubReportsFollowEachOtherInsideTheirBand) {
    VectorPipeline master({"N"}, numberedRows(1));
    VectorPipeline first({"N"}, numberedRows(3));
    VectorPipeline second({"N"}, numberedRows(2));
    auto child1 = std::make_shared<Report>();
    child1->pipeline = &first;
    child1->detail.height = 4000;
    child1->detail.add(dataField("N", "\"one \"0"));
    auto child2 = std::make_shared<Report>();
    child2->pipeline = &second;
    child2->detail.height = 4000;
    child2->detail.add(dataField("N", "\"two \"0"));

    Report r;
    basicPage(r, 10000);
    r.pipeline = &master;
    r.detail.height = 12700;
    Item s1;
    s1.kind = ItemKind::SubReport;
    s1.top = 1100;
    s1.height = 5000;
    s1.subReport = child1;
    Item s2 = s1;
    s2.top = 7700;  // 1.6 mm below the first
    s2.subReport = child2;
    r.detail.add(s1);
    r.detail.add(s2);
    r.summary.height = 3000;
    r.summary.add(label("END"));
    auto doc = ReportLayout(r).run();
    const auto ones = findText(*doc, "one ");
    const auto twos = findText(*doc, "two ");
    ASSERT_EQ(ones.size(), 3u);
    ASSERT_EQ(twos.size(), 2u);
    EXPECT_EQ(ones[0].y, bodyTop + 1100);
    EXPECT_EQ(twos[0].y, ones[2].y + 4000 + 1600) << "the second list follows the first";
    EXPECT_EQ(textOf(*doc, "END"), "END");
    EXPECT_EQ(findText(*doc, "END")[0].y, twos[1].y + 4000 + (12700 - 12700));
}

}  // namespace

namespace {

TEST(Layout, SubReportHeaderRepeatsWhenItsListRunsOntoTheNextPage) {
    VectorPipeline master({"N"}, numberedRows(1));
    VectorPipeline list({"N"}, numberedRows(80));
    auto child = std::make_shared<Report>();
    child->pipeline = &list;
    child->detail.height = 4000;
    child->detail.add(dataField("N", "\"item \"0"));
    Group heading;
    heading.name = "heading";
    heading.reprintHeaderOnNewPage = true;
    heading.header.height = 6000;
    heading.header.add(label("LIST TITLE"));
    child->groups.push_back(heading);
    child->summary.height = 4000;
    child->summary.add(label("LIST TOTAL"));

    Report r;
    basicPage(r, 10000);
    r.pipeline = &master;
    r.detail.height = 5000;
    Item sub;
    sub.kind = ItemKind::SubReport;
    sub.left = 5000;
    sub.top = 0;
    sub.height = 5000;
    sub.subReport = child;
    r.detail.add(sub);
    auto doc = ReportLayout(r).run();
    ASSERT_EQ(doc->pageCount(), 2);  // 6 + 80 * 4 mm does not fit 247 mm
    const auto titles = findText(*doc, "LIST TITLE");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1].page, 2);
    EXPECT_EQ(titles[1].y, bodyTop);
    EXPECT_EQ(titles[0].x, 10000 + 5000) << "the sub-report sits at its item's left";
    const auto items = findText(*doc, "item ");
    ASSERT_EQ(items.size(), 80u);
    const auto firstOnTwo =
        std::find_if(items.begin(), items.end(), [](auto& p) { return p.page == 2; });
    ASSERT_NE(firstOnTwo, items.end());
    EXPECT_EQ(firstOnTwo->y, bodyTop + 6000) << "rows continue under the repeated header";
    EXPECT_EQ(findText(*doc, "LIST TOTAL").size(), 1u);
}

TEST(Layout, ShapesLinesCheckBoxesAndImagesBecomePrimitives) {
    VectorPipeline data({"FLAG"}, {{engine::Value::fromText("S")}, {engine::Value::fromText("N")}});
    Report r;
    basicPage(r, 10000);
    r.pipeline = &data;
    r.detail.height = 6000;
    Item box;
    box.kind = ItemKind::CheckBox;
    box.field = "FLAG";
    box.width = 2900;
    box.height = 4000;
    r.detail.add(box);
    Item dotted;
    dotted.kind = ItemKind::Line;
    dotted.left = 10000;
    dotted.top = 3175;
    dotted.width = 67998;
    dotted.lineStyle = LineStyle::Dotted;
    dotted.color = QColor(192, 192, 192);
    r.detail.add(dotted);
    Item logo;
    logo.kind = ItemKind::Image;
    logo.image = QImage(10, 10, QImage::Format_RGB32);
    logo.width = 50000;
    logo.height = 20000;
    r.pageHeader.add(logo);
    Item noLogo = logo;
    noLogo.image = QImage();
    r.pageHeader.add(noLogo);
    auto doc = ReportLayout(r).run();
    int rects = 0, lines = 0, images = 0;
    for (const Primitive& p : doc->pages[0].primitives) {
        rects += p.kind == Primitive::Kind::Rect;
        images += p.kind == Primitive::Kind::Image;
        if (p.kind == Primitive::Kind::Line) {
            ++lines;
            if (p.lineStyle == LineStyle::Dotted) {
                EXPECT_EQ(p.color, QColor(192, 192, 192));
                EXPECT_EQ(p.penWidth, pointsToMicrons(0.75));
                EXPECT_EQ(p.box.width() - 1, 67998);
            }
        }
    }
    EXPECT_EQ(rects, 2) << "a frame per check box";
    EXPECT_EQ(lines, 2 + 2) << "two dotted lines and the two strokes of the one tick";
    EXPECT_EQ(images, 1) << "an empty logo prints nothing";
}

}  // namespace

namespace {

TEST(QueryPipelineTest, FollowsAReopenedQueryAndReadsAClosedOneAsEmpty) {
    ScratchDatabase db;
    db.exec("CREATE TABLE t(a TEXT, b TEXT)");
    db.exec("INSERT INTO t VALUES ('x', 'y')");
    engine::Query q;
    q.setSql("SELECT a, b FROM t");
    q.open();
    QueryPipeline p("t", q);
    p.first();
    EXPECT_EQ(p.value("b").textValue(), "y");
    EXPECT_TRUE(p.value("missing").isNull());
    q.close();
    EXPECT_TRUE(p.eof());
    EXPECT_TRUE(p.value("b").isNull());

    // Reopened with the columns the other way round: the remembered place is not trusted.
    q.setSql("SELECT b, a FROM t");
    q.open();
    p.first();
    EXPECT_EQ(p.value("b").textValue(), "y");
    EXPECT_EQ(p.value("a").textValue(), "x");

    // A report over a closed query prints its bands without rows and leaves the query closed.
    q.close();
    Report r;
    r.pipeline = &p;
    r.detail.height = 4000;
    r.detail.add(dataField("a", ""));
    r.summary.height = 4000;
    r.summary.add(label("END"));
    auto doc = ReportLayout(r).run();
    EXPECT_EQ(doc->pageCount(), 1);
    EXPECT_TRUE(findText(*doc, "x").empty());
    EXPECT_EQ(findText(*doc, "END").size(), 1u);
    EXPECT_FALSE(q.active());
}

}  // namespace

namespace {

// A statement with two lists: the statement's group (no break column) and each list's heading
// group name their nodes; the lists' nodes hang under the statement's; a break group of a list
// gives a node per value only when it names its field.
TEST(Layout, OutlineNodesOfNamedGroupsAndOfSubReports) {
    VectorPipeline master({"N"}, numberedRows(1));
    VectorPipeline first({"N"}, numberedRows(2));
    VectorPipeline second({"K", "N"},
                          {{engine::Value::fromText("A"), engine::Value::fromInteger(1)},
                           {engine::Value::fromText("B"), engine::Value::fromInteger(2)}});
    auto list = [](VectorPipeline& data, const QString& title) {
        auto child = std::make_shared<Report>();
        child->pipeline = &data;
        child->detail.height = 4000;
        child->detail.add(dataField("N", "0"));
        Group heading;
        heading.name = title;
        heading.outlineText = title;
        heading.header.height = 5000;
        heading.header.add(label(title));
        child->groups.push_back(heading);
        return child;
    };
    auto child1 = list(first, "FIRST LIST");
    auto child2 = list(second, "SECOND LIST");
    Group byKey;
    byKey.name = "byKey";
    byKey.breakField = "K";
    byKey.outlineField = "K";
    child2->groups.push_back(byKey);
    Group unnamed = byKey;
    unnamed.outlineField.clear();  // a sub-report's break group without a field of its own
    child1->groups.push_back(unnamed);

    Report r;
    basicPage(r, 10000);
    r.pipeline = &master;
    Group statement;
    statement.name = "statement";
    statement.outlineText = "STATEMENT";
    statement.footer.height = 12700;
    Item s1;
    s1.kind = ItemKind::SubReport;
    s1.top = 1100;
    s1.height = 5000;
    s1.subReport = child1;
    Item s2 = s1;
    s2.top = 7700;
    s2.subReport = child2;
    statement.footer.add(s1);
    statement.footer.add(s2);
    r.groups.push_back(statement);
    r.detail.height = 10000;
    r.detail.add(label("BODY"));
    auto doc = ReportLayout(r).run();
    ASSERT_EQ(doc->outline.size(), 2u);  // the statement, then the pages
    const OutlineNode& top = doc->outline[0];
    EXPECT_EQ(top.text, "STATEMENT");
    EXPECT_EQ(top.y, bodyTop) << "the node points at the group's first printed band";
    ASSERT_EQ(top.children.size(), 2u);
    EXPECT_EQ(top.children[0].text, "FIRST LIST");
    EXPECT_TRUE(top.children[0].children.empty());
    EXPECT_EQ(top.children[1].text, "SECOND LIST");
    EXPECT_EQ(top.children[1].y, findText(*doc, "SECOND LIST")[0].y);
    ASSERT_EQ(top.children[1].children.size(), 2u);
    EXPECT_EQ(top.children[1].children[0].text, "A");
    EXPECT_EQ(top.children[1].children[1].text, "B");
    EXPECT_EQ(doc->outline[1].text, "Páginas");
}

}  // namespace

namespace {

// A value printed only when it changes comes back at the top of the page that its unchanged row
// starts; another, printed only when it changes but not again, stays away.
TEST(Layout, RepeatedValuesPrintAgainAtTheTopOfThePageTheirRowStarts) {
    std::vector<std::vector<engine::Value>> rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back({engine::Value::fromText("SAME"), engine::Value::fromInteger(i)});
    VectorPipeline data({"K", "N"}, rows);
    Report r;
    basicPage(r, 10000);
    r.pipeline = &data;
    r.detail.height = 5000;
    Item key = dataField("K", "", 0);
    key.width = 20000;
    key.printOnlyWhenChanged = true;
    key.reprintOnNewPage = true;
    Item quiet = dataField("K", "", 30000);
    quiet.width = 20000;
    quiet.printOnlyWhenChanged = true;
    r.detail.add(key);
    r.detail.add(quiet);
    r.detail.add(dataField("N", "\"row \"0", 60000));
    auto doc = ReportLayout(r).run();
    ASSERT_GE(doc->pageCount(), 2);
    const auto same = findText(*doc, "SAME");
    std::vector<std::pair<int, int>> where;  // page, x
    for (const auto& p : same) where.push_back({p.page, p.x - 10000});
    std::vector<std::pair<int, int>> expected{{1, 0}, {1, 30000}};
    for (int page = 2; page <= doc->pageCount(); ++page) expected.push_back({page, 0});
    EXPECT_EQ(where, expected);
    const auto firstRowOfPage2 = findText(*doc, "row ");
    const auto onTwo = std::find_if(firstRowOfPage2.begin(), firstRowOfPage2.end(),
                                    [](const auto& p) { return p.page == 2; });
    ASSERT_NE(onTwo, firstRowOfPage2.end());
    EXPECT_EQ(onTwo->y, same[2].y) << "on the row that starts page 2";
}

}  // namespace
