/*
 * Builds the printed balance sheet on a report object: page set-up, a page header, two nested
 * groups, a detail band, a summary bar and a page footer. The layout is rebuilt each time, and the
 * group list is cleared first, so a second call does not stack duplicate groups. The small helpers
 * in the anonymous namespace convert millimetre arguments with mm() and fill one Item each.
 * DetailBeforePrint runs before each detail band and hides the per-group total and its dotted rule
 * except on the group's last row. The host form fills the empty header and footer labels later,
 * finding them by name.
 */
#include "reports/balance_sheet_layout.h"

#include "report/data_pipeline.h"
#include "report/event_context.h"
#include "report/report_model.h"

using report::Align;
using report::Item;
using report::ItemKind;
using report::mm;

// The part before the semicolon formats non-negative values and the part after formats negatives,
// so -1234.5 prints as (1,234.50) and 1234.5 as 1,234.50.
const QString BalanceSheetLayout::kAmountFormat = QStringLiteral("#,0.00;(#,0.00)");

namespace {

// Builds a font value; the family is fixed and only the size and the bold and italic flags vary
// between items.
report::FontSpec arial(double points, bool bold = false, bool italic = false) {
    report::FontSpec f;
    f.family = QStringLiteral("Arial");
    f.pointSize = points;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// Base builder for every text-bearing item: the field, calc and system-value helpers start from it
// and then overwrite kind and their own members.
Item label(const char* name, const QString& text, double left, double top, double width,
           double height, const report::FontSpec& font, Align align = Align::Left) {
    Item it;
    it.kind = ItemKind::Label;
    it.name = QString::fromLatin1(name);
    it.text = text;
    it.left = mm(left);
    it.top = mm(top);
    it.width = mm(width);
    it.height = mm(height);
    it.font = font;
    it.align = align;
    return it;
}

// Leaves the text empty, so the printed value comes only from the named pipeline column.
Item field(const char* name, const char* column, double left, double top, double width,
           double height, const report::FontSpec& font, Align align = Align::Left) {
    Item it = label(name, QString(), left, top, width, height, font, align);
    it.kind = ItemKind::DataField;
    it.field = QString::fromLatin1(column);
    return it;
}

// Always right-aligned and in the amount format; the sum restarts according to `reset`, and
// `group` is only stored when non-null, so a report-wide sum passes nullptr and keeps an empty
// reset group.
Item sum(const char* name, const char* column, report::ResetScope reset, const char* group,
         double left, double top, double width, double height, const report::FontSpec& font) {
    Item it = label(name, QString(), left, top, width, height, font, Align::Right);
    it.kind = ItemKind::Calc;
    it.calc = report::CalcKind::Sum;
    it.field = QString::fromLatin1(column);
    it.reset = reset;
    if (group) it.resetGroup = QString::fromLatin1(group);
    it.displayFormat = BalanceSheetLayout::kAmountFormat;
    return it;
}

// When `printableWidth` is positive it is used as the width unconverted, in report units, and
// `width` is ignored; otherwise `width` is taken in millimetres. The full-width rules pass 0 and
// fullWidth, and the dotted rule passes millimetres.
Item line(const char* name, double left, double top, double width, int printableWidth = 0) {
    Item it;
    it.kind = ItemKind::Line;
    it.name = QString::fromLatin1(name);
    it.left = mm(left);
    it.top = mm(top);
    it.width = printableWidth > 0 ? printableWidth : mm(width);
    it.height = mm(0.265);
    it.lineWeight = 0.75;
    return it;
}

// Passes zero width and height to the label builder; an empty `format` leaves the display format
// blank.
Item systemValue(const char* name, report::SystemValueKind kind, double left, double top,
                 const report::FontSpec& font, const QString& format = {}) {
    Item it = label(name, QString(), left, top, 0, 0, font);
    it.kind = ItemKind::SystemValue;
    it.system = kind;
    it.displayFormat = format;
    return it;
}

}  // namespace

// Every band is reset to a default Band before it is filled, so items from an earlier build do not
// survive.
void BalanceSheetLayout::build(report::Report& ppReport, report::DataPipeline* pipeline) {
    report::Report& r = ppReport;
    r.name = QStringLiteral("ppReport");
    r.documentName = QStringLiteral("Report");
    r.page = report::PageSetup{};
    r.page.paperName = QStringLiteral("Carta");
    // Paper size and margins are in the same raw units as printableWidth, not in millimetres:
    // 215900 minus two margins of 6350 gives the 203200 noted below.
    r.page.paperWidth = 215900;
    r.page.paperHeight = 279400;
    r.page.landscape = false;
    r.page.marginTop = r.page.marginBottom = r.page.marginLeft = r.page.marginRight = 6350;
    r.pipeline = pipeline;
    r.outlineEnabled = true;
    r.outlineVisible = true;
    r.textSearchEnabled = true;
    r.title = report::Band{};
    r.title.height = 0;
    r.title.visible = false;
    // The outer group must be pushed first: the order of `groups` is the nesting order, side then
    // statement group.
    r.groups.clear();

    // Used for the rules and the summary bar so that they span exactly the printable area.
    const int fullWidth = r.page.printableWidth();  // 203200

    // Header, every page.
    report::Band& header = r.pageHeader;
    header = report::Band{};
    header.height = mm(31.75);
    {
        Item logo;
        logo.kind = ItemKind::Image;
        logo.name = QStringLiteral("ppImage1");
        logo.left = mm(1.058);
        logo.top = 0;
        logo.width = mm(51.858);
        logo.height = mm(20.373);
        logo.imageMode = report::ImageMode::Stretch;
        header.add(logo);
    }
    header.add(label("ppLabel3", QStringLiteral("Balanço Patrimonial"), 153.447, 14.552, 49.212,
                     5.821, arial(14, true), Align::Right));
    header.add(line("ppLine4", 0, 20.638, 0, fullWidth));
    header.add(label("ppLabel7", QStringLiteral("Empresa:"), 10.848, 23.019, 10.054, 3.175,
                     arial(7, false, true), Align::Right));
    // These two labels stay empty here; the form's before-print handler finds them by name and
    // fills in the company and the reference date.
    header.add(label("ppEmpresa", QString(), 21.431, 23.019, 0, 3.175, arial(7, false, true)));
    header.add(label("ppLabel4", QStringLiteral("Data Base:"), 8.731, 26.988, 12.171, 3.175,
                     arial(7, false, true), Align::Right));
    header.add(label("ppDataBase", QString(), 21.431, 26.988, 0, 3.175, arial(7, false, true)));
    {
        Item box;
        box.kind = ItemKind::Shape;
        box.name = QStringLiteral("ppShape1");
        box.left = mm(188.119);
        box.top = mm(26.458);
        box.width = mm(14.552);
        box.height = mm(5.027);
        box.fillColor = QColor(0xC9, 0xC9, 0xC9);  // 13224393
        box.outline = false;
        header.add(box);
    }
    header.add(
        label("ppLabel11", QStringLiteral("CTB004"), 189.442, 26.988, 0, 0, arial(10, true)));
    header.add(line("ppLine3", 0, 31.485, 0, fullWidth));

    // Outer group: the side.
    {
        report::Group side;
        side.name = QStringLiteral("ppGroup2");
        // Breaks whenever CODIGO_GRANDE_GRUPO changes, and its footer total of SALDO restarts at
        // each break.
        side.breakField = QStringLiteral("CODIGO_GRANDE_GRUPO");
        side.outlineField = QStringLiteral("DESCRICAO_GRANDE_GRUPO");
        side.keepTogether = true;
        side.outline = true;
        side.header.height = mm(6.085);
        side.header.add(
            field("ppDBText2", "DESCRICAO_GRANDE_GRUPO", 0, 1.323, 70.908, 3.704, arial(8, true)));
        side.footer.height = mm(5.556);
        side.footer.add(line("ppLine1", 0, 0, 0, fullWidth));
        side.footer.add(sum("ppDBCalc2", "SALDO", report::ResetScope::Group, "ppGroup2", 159.279,
                            1.058, 42.598, 3.704, arial(8, true)));
        r.groups.push_back(std::move(side));
    }
    // Inner group: the statement group; an empty footer leaves a small gap after it.
    {
        report::Group group;
        group.name = QStringLiteral("ppGroup1");
        group.breakField = QStringLiteral("CODIGO_GRUPO");
        group.outlineField = QStringLiteral("DESCRICAO_GRUPO");
        group.keepTogether = true;
        group.outline = true;
        // A zero-height header prints nothing; only the footer's height separates consecutive
        // statement groups.
        group.header.height = 0;
        group.footer.height = mm(1.852);
        r.groups.push_back(std::move(group));
    }

    // Detail, one band per row.
    report::Band& detail = r.detail;
    detail = report::Band{};
    detail.height = mm(3.704);
    detail.dynamicHeight = true;
    {
        Item groupTitle =
            field("ppDBText1", "DESCRICAO_GRUPO", 2.646, 0, 30.692, 3.704, arial(7, true));
        // The group description prints only on the first row of a run of equal values, not on
        // every row.
        groupTitle.printOnlyWhenChanged = true;
        detail.add(groupTitle);
    }
    detail.add(
        field("ppDBText20", "CODIGO_SUBGRUPO", 35.190, 0, 9.260, 3.704, arial(7), Align::Right));
    detail.add(field("ppDBText21", "DESCRICAO_SUBGRUPO", 46.302, 0, 65.881, 3.704, arial(7)));
    detail.add(field("ppDBText3", "DETALHES_1", 113.242, 0, 23.813, 3.704, arial(7)));
    {
        Item amount =
            field("ppDBText22", "SALDO", 138.642, 0, 29.369, 3.704, arial(7), Align::Right);
        amount.displayFormat = kAmountFormat;
        detail.add(amount);
    }
    // A running sum of SALDO that restarts with each ppGroup1. It sits in the detail band, so on
    // the group's last row, the only row where DetailBeforePrint leaves it visible, it shows the
    // whole group's total.
    detail.add(sum("ppDBCalc1", "SALDO", report::ResetScope::Group, "ppGroup1", 171.186, 0, 30.692,
                   3.440, arial(7, true)));
    {
        Item dotted = line("ppLine2", 135.202, 3.175, 67.998);
        dotted.color = QColor(0xC0, 0xC0, 0xC0);  // silver
        dotted.lineStyle = report::LineStyle::Dotted;
        detail.add(dotted);
    }
    // The band's before-print hook; the name-based lookups there depend on the item names
    // ppDBCalc1 and ppLine2 staying as set above.
    detail.beforePrint = &BalanceSheetLayout::DetailBeforePrint;

    // Summary: the balance result on a grey bar.
    report::Band& summary = r.summary;
    summary = report::Band{};
    summary.height = mm(7.144);
    {
        Item bar;
        bar.kind = ItemKind::Shape;
        bar.name = QStringLiteral("ppShape2");
        bar.left = 0;
        bar.top = mm(0.794);
        bar.width = fullWidth;
        bar.height = mm(6.085);
        bar.fillColor = QColor(0x80, 0x80, 0x80);  // clGray
        bar.outline = false;
        summary.add(bar);
    }
    {
        Item caption = label("ppLabel1", QStringLiteral("RESULTADO DO BALANÇO"), 1.058, 2.381, 0, 0,
                             arial(8, true));
        caption.color = Qt::white;
        summary.add(caption);
        // Report-wide scope and no reset group, so this adds SALDO_COMPUTADO over every row of the
        // run.
        Item result = sum("ppDBCalc3", "SALDO_COMPUTADO", report::ResetScope::Report, nullptr,
                          150.548, 2.381, 51.329, 3.704, arial(8, true));
        result.color = Qt::white;
        summary.add(result);
    }

    // Footer, every page.
    report::Band& footer = r.pageFooter;
    footer = report::Band{};
    footer.height = mm(4.498);
    footer.add(line("ppLine7", 0, 0, 0, fullWidth));
    footer.add(
        label("ppLabel21", QStringLiteral("KALVORIN Software"), 2.646, 0.794, 0, 0, arial(8)));
    footer.add(label("ppNomeUsuario", QString(), 77.788, 0.794, 0, 0, arial(8)));
    footer.add(label("ppLabel22", QStringLiteral("Emissão:"), 129.047, 0.794, 0, 0, arial(8)));
    footer.add(systemValue("ppSystemVariable2", report::SystemValueKind::PrintDateTime, 141.745,
                           0.794, arial(8), QStringLiteral("dd/mm/yyyy hh:nn")));
    footer.add(label("ppLabel23", QStringLiteral("Página:"), 189.197, 0.794, 0, 0, arial(8)));
    // The page number takes the default empty display format.
    footer.add(systemValue("ppSystemVariable1", report::SystemValueKind::PageNumber, 199.250, 0.794,
                           arial(8)));
}

// A null row-control value makes `last` false, hiding both items. For example, with ROWCONTROL_NUM
// 3 and ROWCONTROL_COUNT 3 both show; with 2 of 3 both hide. A missing item is skipped rather than
// dereferenced.
void BalanceSheetLayout::DetailBeforePrint(report::EventContext& context, report::Band&) {
    const engine::Value num = context.value(QStringLiteral("ROWCONTROL_NUM"));
    const engine::Value count = context.value(QStringLiteral("ROWCONTROL_COUNT"));
    const bool last = !num.isNull() && !count.isNull() && num.asFloat() == count.asFloat();
    if (Item* total = context.item(QStringLiteral("ppDBCalc1"))) total->visible = last;
    if (Item* dotted = context.item(QStringLiteral("ppLine2"))) dotted->visible = last;
}
