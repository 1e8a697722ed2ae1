/*
 * Builds the income statement's report layout in code, with positions given in millimetres through
 * mm(). The constructor lays out the page, then the detail band of statement figures, then two
 * child reports: a list by family and group and an expense list. It places both lists in the
 * footer of one statement group. The expense list's band events share a Subtotals state that
 * decides when a cost object's subtotal shows. applyCostObjectSwitch runs later on the built
 * layout and finds items and groups by the names given here, so renaming any of them breaks it.
 */
#include "reports/income_statement_layout.h"

#include "report/data_pipeline.h"
#include "report/event_context.h"

using report::Align;
using report::Band;
using report::FontSpec;
using report::Group;
using report::Item;
using report::ItemKind;
using report::mm;

namespace {

const QString kAmount = QStringLiteral("##,#0.00");
// Three decimals, used for the weight columns and for PERCENTUAL in the expense list.
const QString kThousandths = QStringLiteral("##,#0.000");  // percentages and weights
const QString kQuantity = QStringLiteral("##,#0");
// Used only for the family list's quantity totals.
const QString kQuantityTotal = QStringLiteral("#,0;-#,0");
const QColor kGrey(128, 128, 128);

// The printable width of landscape Letter: 279.4 paper width minus two 6.35 margins gives 266.7.
// Every full-width rule, box and sub-report uses it.
constexpr double kFullWidth = 266.7;  // mm

// Every text item in the layout uses this single font family; callers only vary size, bold and
// italic.
FontSpec font(double points, bool bold = false, bool italic = false) {
    FontSpec f;
    f.family = QStringLiteral("Arial");
    f.pointSize = points;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// A width of 0 is passed on as is, and most captions leave it that way; only right-aligned or
// centred captions need a real width to align within.
Item label(const QString& name, const QString& text, double left, double top, FontSpec f,
           Align align = Align::Left, double width = 0) {
    Item it;
    it.kind = ItemKind::Label;
    it.name = name;
    it.text = text;
    it.left = mm(left);
    it.top = mm(top);
    it.width = mm(width);
    it.font = f;
    it.align = align;
    return it;
}

// A caption right-aligned so that it ends at `rightEdge`.
Item rightLabel(const QString& text, double rightEdge, double top, FontSpec f) {
    // A fixed 40 mm box is wide enough for the header captions. With rightEdge 40.7 the box spans
    // 0.7 to 40.7, so "Empresa:" ends just left of its value label at 41.3.
    constexpr double box = 40;
    return label({}, text, rightEdge - box, top, f, Align::Right, box);
}

// A null pipeline is stored as given; callers pass one only for fields that read a query other
// than the list or report they sit in.
Item field(const QString& name, const QString& column, report::DataPipeline* pipeline, double left,
           double top, double width, const QString& format, FontSpec f,
           Align align = Align::Right) {
    Item it;
    it.kind = ItemKind::DataField;
    it.name = name;
    it.field = column;
    it.pipeline = pipeline;
    it.left = mm(left);
    it.top = mm(top);
    it.width = mm(width);
    it.displayFormat = format;
    it.font = f;
    it.align = align;
    return it;
}

// Sums are always bold 7-point and right-aligned. reset decides when the running total restarts:
// Report sums cover the whole list, while Group sums with a group name restart for each break of
// that group.
Item sum(const QString& column, double left, double top, double width, const QString& format,
         report::ResetScope reset = report::ResetScope::Report, const QString& group = {}) {
    Item it;
    it.kind = ItemKind::Calc;
    it.calc = report::CalcKind::Sum;
    it.field = column;
    it.left = mm(left);
    it.top = mm(top);
    it.width = mm(width);
    it.displayFormat = format;
    it.font = font(7, true);
    it.align = Align::Right;
    it.reset = reset;
    it.resetGroup = group;
    return it;
}

// The default weight of 0.75 is used for the band rules; the subtotal footer passes 0.5.
Item hline(double left, double top, double width, double weight = 0.75) {
    Item it;
    it.kind = ItemKind::Line;
    it.left = mm(left);
    it.top = mm(top);
    it.width = mm(width);
    it.lineWeight = weight;
    return it;
}

Item vline(double left, double top, double height, report::LineStyle style) {
    Item it;
    it.kind = ItemKind::Line;
    it.vertical = true;
    it.left = mm(left);
    it.top = mm(top);
    it.height = mm(height);
    it.lineStyle = style;
    return it;
}

}  // namespace

// How many account rows the cost object being printed has, and whether the list is broken down
// by cost object at all: a cost object's subtotal prints only for more than one row.
struct IncomeStatementLayout::Subtotals {
    // Copied from applyCostObjectSwitch, so the footer's print-time check agrees with the layout
    // switch.
    bool breakdown = false;
    // Reset by the cost-object group header and raised by each detail row, so it holds the current
    // cost object's row count by the time its footer prints.
    int rows = 0;
};

IncomeStatementLayout::IncomeStatementLayout(const Pipelines& pipelines)
    : report_(std::make_unique<report::Report>()), subtotals_(std::make_shared<Subtotals>()) {
    report_->name = QStringLiteral("ppReport");
    report_->documentName = QStringLiteral("Demonstrativo do Resultado do Exercício");
    // The main report iterates this pipeline, so the detail band prints once for each of its rows.
    report_->pipeline = pipelines.lucroBrutoAtualizado;
    report_->deviceType = QStringLiteral("Screen");
    report_->allowPrintToFile = true;
    report_->outlineEnabled = true;
    report_->outlineVisible = true;
    report_->textSearchEnabled = true;
    // The lists must be built before the statement group below, because its sub-report items take
    // familyList_ and expenseList_; built later, those would still be null.
    buildPage();
    buildStatementBlock(pipelines);
    buildFamilyList(pipelines.relatorio);
    buildExpenseList(pipelines.despesaContabil);

    // The statement group: its rule repeats on every page it runs onto; its footer holds the two
    // lists, the second moved down by whatever the first grows.
    Group statement;
    statement.name = QStringLiteral("ppGroup2");
    statement.keepTogether = true;
    statement.reprintHeaderOnNewPage = true;
    statement.outlineText = QStringLiteral("Demonstrativo do Resultado do Exercício");
    statement.header.height = mm(1.6);
    statement.header.visible = false;  // shown by the run routine
    statement.header.add(hline(0, 0, kFullWidth));
    statement.footer.height = mm(12.7);
    statement.footer.dynamicHeight = true;
    Item families;
    families.kind = ItemKind::SubReport;
    families.name = QStringLiteral("ppSubReport2");
    families.top = mm(1.1);
    families.height = mm(5.0);  // 7.7 - 1.6 - 1.1: the gap to the next list
    families.width = mm(kFullWidth);
    families.subReport = familyList_;
    // Copying the families item keeps its kind, height and width. Only the name, top and child
    // report change.
    Item expenses = families;
    expenses.name = QStringLiteral("ppSubReport1");
    expenses.top = mm(7.7);
    expenses.subReport = expenseList_;
    statement.footer.add(families);
    statement.footer.add(expenses);
    report_->groups.push_back(std::move(statement));
    // The summary band is zeroed so nothing prints after the statement group's footer.
    report_->summary.height = 0;
}

IncomeStatementLayout::~IncomeStatementLayout() = default;

void IncomeStatementLayout::buildPage() {
    report::PageSetup& page = report_->page;
    page.paperName = QStringLiteral("Letter");
    // Paper size is given in portrait dimensions; the landscape flag turns the page, making 279.4
    // the width.
    page.paperWidth = mm(215.9);
    page.paperHeight = mm(279.4);
    page.landscape = true;
    page.marginTop = page.marginBottom = page.marginLeft = page.marginRight = mm(6.35);

    Band& header = report_->pageHeader;
    header.height = mm(35.7);
    Item logo;
    logo.kind = ItemKind::Image;
    logo.name = QStringLiteral("ppImage1");
    logo.left = mm(2.6);
    logo.top = 0;
    logo.width = mm(51.9);
    logo.height = mm(20.4);
    logo.imageMode = report::ImageMode::Stretch;
    header.add(logo);
    // The title box is 266.2 - 164.6 = 101.6 mm wide and right-aligned, so the title ends at
    // 266.2.
    header.add(label({}, QStringLiteral("Demonstrativo do Resultado do Exercício"), 164.6, 14.6,
                     font(14, true), Align::Right, 266.2 - 164.6));
    header.add(hline(2.6, 20.6, 263.4));
    header.add(rightLabel(QStringLiteral("Empresa:"), 40.7, 22.0, font(8, false, true)));
    // ppEmpresa and ppDataBase are created empty; their text is left for the code that runs the
    // report to fill in by name.
    header.add(label(QStringLiteral("ppEmpresa"), {}, 41.3, 22.0, font(8, false, true)));
    header.add(rightLabel(QStringLiteral("Data Base:"), 40.7, 26.2, font(8, false, true)));
    header.add(label(QStringLiteral("ppDataBase"), {}, 41.3, 26.2, font(8, false, true)));
    Item check;
    check.kind = ItemKind::CheckBox;
    // applyCostObjectSwitch looks this item up by name to set its checked state.
    check.name = QStringLiteral("myCheckBoxQuebrarObjetoCusto");
    check.left = mm(40.7);
    check.top = mm(31.0);
    check.width = mm(2.9);
    check.height = mm(4.0);
    header.add(check);
    header.add(
        label({}, QStringLiteral("Quebrar por Objeto de Custo"), 44.7, 31.0, font(8, false, true)));
    Item shade;
    shade.kind = ItemKind::Shape;
    shade.left = mm(251.6);
    shade.top = mm(30.7);
    shade.width = mm(14.6);
    shade.height = mm(5.0);
    shade.fillColor = QColor(201, 201, 201);
    shade.outline = false;
    header.add(shade);
    header.add(label({}, QStringLiteral("CTB003"), 252.7, 31.5, font(10, true)));

    Band& footer = report_->pageFooter;
    footer.height = mm(4.5);
    footer.add(hline(2.6, 0, 264.2));
    footer.add(label({}, QStringLiteral("KALVORIN Software"), 2.6, 0.5, font(8)));
    // Created without text, like the header's value labels.
    footer.add(label(QStringLiteral("ppNomeUsuario"), {}, 77.8, 0.5, font(8)));
    footer.add(label({}, QStringLiteral("Emissão:"), 169.6, 0.5, font(8)));
    Item printed;
    printed.kind = ItemKind::SystemValue;
    printed.system = report::SystemValueKind::PrintDateTime;
    printed.displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    printed.left = mm(182.3);
    printed.top = mm(0.5);
    printed.font = font(8);
    footer.add(printed);
    footer.add(label({}, QStringLiteral("Página:"), 252.7, 0.5, font(8)));
    // A copy keeps the date item's top and font. The date format is cleared, because it makes no
    // sense for a page number.
    Item pageNumber = printed;
    pageNumber.system = report::SystemValueKind::PageNumber;
    pageNumber.displayFormat.clear();
    pageNumber.left = mm(262.7);
    footer.add(pageNumber);
}

void IncomeStatementLayout::buildStatementBlock(const Pipelines& pipelines) {
    Band& detail = report_->detail;
    detail.height = mm(44.2);
    // Dotted rules separate the four columns of the statement block.
    for (double x : {63.5, 128.9, 203.2})
        detail.add(vline(x, 2.4, 37.6, report::LineStyle::Dotted));

    struct Column {
        double caption, value, sign;
    };
    // Each column gives the left of its caption, its value and its sign. Line.column indexes this
    // array, so it must stay in 0..2.
    const Column columns[] = {{4.2, 37.8, 59.3}, {68.0, 103.5, 124.9}, {134.7, 176.5, 197.9}};
    struct Line {
        int column;  // 0..2
        double top;
        const char* caption;
        const char* field;
        const char* sign;  // null: none
        bool bold;
    };
    const Line lines[] = {
        {0, 3.7, "Receitas de Vendas", "RECEITAS_VENDAS", "(+)", false},
        {0, 6.6, "Devoluções", "DEVOLUCAO_VENDAS", "(-)", false},
        {0, 34.4, "RECEITA LIQUIDA", "RECEITA_LIQUIDA", nullptr, true},
        {1, 3.7, "(+) Estoque Inicial", "ESTOQUE_INICIAL", "(+)", false},
        {1, 6.6, "(+) Compras", "COMPRAS", "(+)", false},
        {1, 10.1, "(-) Devoluções Compras", "DEVOLUCAO_COMPRAS", "(-)", false},
        {1, 13.5, "(-) Estoque Final", "ESTOQUE_FINAL", "(-)", false},
        {1, 17.7, "CMV", "CMV", "(=)", true},
        {1, 34.4, "LUCRO BRUTO", "LUCRO_BRUTO", nullptr, true},
        {2, 3.7, "Descontos Concedidos a Clientes", "DESCONTOS_CONCEDIDOS", "(-)", false},
        {2, 7.1, "Juros Cobrados de Clientes", "JUROS_COBRADOS", "(+)", false},
        {2, 10.8, "Abatimentos Concedidos ", "ABATIMENTO_CONCEDIDO", "(-)", false},
        {2, 14.8, "Abatimentos Acordo Comercial", "ABATIMENTO_ACORDO", "(-)", false},
        {2, 18.0, "Descontos Obtidos de Fornecedores", "DESCONTOS_OBTIDOS", "(+)", false},
        {2, 21.7, "Juros Pagos a Fornecedores", "JUROS_PAGOS", "(-)", false},
        {2, 25.7, "Baixas de Títulos", "BAIXA_CANCELAMENTO", "(-)", false},
        {2, 29.1, "Receitas Diversas", "RECEITAS_DIVERSAS", "(+)", false},
        {2, 34.4, "LUCRO BRUTO ATUALIZADO", "LUCRO_BRUTO_ATUALIZADO", nullptr, true},
    };
    // Each Line yields a caption, a value field named "ppDB" plus the field, and an optional sign.
    // For example, DEVOLUCAO_COMPRAS puts its caption at 68.0, the field ppDBDEVOLUCAO_COMPRAS at
    // 103.5 with width 20.6, and "(-)" at 124.9.
    for (const Line& line : lines) {
        const Column& c = columns[line.column];
        const FontSpec f = font(7, line.bold);
        // Captions carry accented text and are read as UTF-8. Field names and signs are plain
        // ASCII, so Latin-1 serves for them.
        detail.add(label({}, QString::fromUtf8(line.caption), c.caption, line.top, f));
        detail.add(field(QStringLiteral("ppDB%1").arg(QString::fromLatin1(line.field)),
                         QString::fromLatin1(line.field), nullptr, c.value, line.top, 20.6, kAmount,
                         f));
        if (line.sign) detail.add(label({}, QString::fromLatin1(line.sign), c.sign, line.top, f));
    }
    // The fourth column: the expense total and the net profit, from their own pipelines.
    detail.add(label({}, QStringLiteral("TOTAL DESPESAS"), 208.5, 3.7, font(7, true)));
    // These fields name their own pipelines, unlike the three columns above, which pass none.
    detail.add(field(QStringLiteral("ppDBVALOR_TOTAL"), QStringLiteral("VALOR_TOTAL"),
                     pipelines.despesaContabil, 243.9, 3.7, 20.6, kAmount, font(7, true)));
    Item note = label({}, QStringLiteral("(Conforme demonstrativo de despesas)"), 208.5, 8.7,
                      font(7, false, true));
    note.color = kGrey;
    detail.add(note);
    detail.add(label({}, QStringLiteral("LUCRO LIQUIDO"), 209.0, 34.4, font(7, true)));
    detail.add(field(QStringLiteral("ppDBLUCRO_LIQUIDO"), QStringLiteral("LUCRO_LIQUIDO"),
                     pipelines.lucroLiquido, 243.9, 34.4, 20.6, kAmount, font(7, true)));
    detail.add(label({}, QStringLiteral("% sobre Faturamento"), 209.0, 37.3, font(7, true)));
    detail.add(field(QStringLiteral("ppDBPERC_SOBRE_FATURAMENTO"),
                     QStringLiteral("PERC_SOBRE_FATURAMENTO"), pipelines.lucroLiquido, 243.9, 37.3,
                     20.6, kAmount, font(7, true)));
}

void IncomeStatementLayout::buildFamilyList(report::DataPipeline* pipeline) {
    familyList_ = std::make_shared<report::Report>();
    report::Report& list = *familyList_;
    list.name = QStringLiteral("ppChildReport2");
    list.pipeline = pipeline;

    Group heading;
    heading.name = QStringLiteral("ppGroup4");
    heading.reprintHeaderOnNewPage = true;
    heading.outlineText = QStringLiteral("DEMONSTRATIVO POR FAMILIA E GRUPO");
    Band& h = heading.header;
    h.height = mm(16.9);
    h.add(label({}, QStringLiteral("DEMONSTRATIVO POR FAMILIA E GRUPO"), 0, 1.3, font(7, true)));
    Item box;
    box.kind = ItemKind::Shape;
    box.left = 0;
    box.top = mm(5.3);
    box.width = mm(kFullWidth);
    box.height = mm(16.1 - 5.3);
    box.lineWeight = 0.75;
    h.add(box);
    // There are six bounds for five sections. Only the four inner bounds get rules, because the
    // box drawn above supplies the outer edges.
    const double bounds[] = {0, 53.4, 106.9, 160.1, 213.0, kFullWidth};
    for (int i = 1; i <= 4; ++i) h.add(vline(bounds[i], 5.3, 16.1 - 5.3, report::LineStyle::Solid));
    const char* sections[] = {"Grupos", "Estoque Inicial", "Compras", "Vendas", "Estoque Final"};
    // Each section caption is centred between its two bounds. For example, "Compras" spans 106.9
    // to 160.1, a width of 53.2.
    for (int i = 0; i < 5; ++i)
        h.add(label({}, QString::fromUtf8(sections[i]), bounds[i], 6.6, font(8, true),
                    Align::Center, bounds[i + 1] - bounds[i]));
    // The lambda adds to h, a reference into heading. Every caption must go in before heading is
    // moved into list.groups below.
    auto grey = [&](const QString& text, double left, Align align = Align::Left, double width = 0) {
        Item it = label({}, text, left, 13.2, font(7, true), align, width);
        it.color = kGrey;
        h.add(it);
    };
    grey(QStringLiteral("Fam"), 3.4);
    grey(QStringLiteral("Grupo"), 10.6);

    struct Measure {
        const char* column;
        double left, width;
        const QString* format;
        const QString* totalFormat;
    };
    // Four sections of three measures, in quantity, weight, value order, which the caption loop
    // relies on. A null format prints the field without a format, but totalFormat is dereferenced
    // for every entry and must not be null.
    const Measure measures[] = {
        {"QUANTIDADE_ESTOQUE_INICIAL", 54.5, 13.9, &kQuantity, &kQuantityTotal},
        {"PESO_ESTOQUE_INICIAL", 69.1, 15.6, &kThousandths, &kThousandths},
        {"VALOR_ESTOQUE_INICIAL", 88.4, 17.4, &kAmount, &kAmount},
        {"COMPRA_QUANTIDADE", 109.8, 13.8, &kQuantity, &kQuantityTotal},
        {"COMPRA_PESO", 124.9, 15.6, &kThousandths, &kThousandths},
        {"COMPRA_VALOR", 142.1, 17.5, &kAmount, &kAmount},
        {"VENDA_QUANTIDADE", 162.5, 13.8, &kQuantity, &kQuantityTotal},
        {"VENDA_PESO", 177.3, 15.6, &kThousandths, &kThousandths},
        {"VENDA_VALOR", 195.0, 17.5, &kAmount, &kAmount},
        {"QUANTIDADE_ESTOQUE_FINAL", 215.1, 14.2, nullptr, &kQuantityTotal},  // as it stands
        {"PESO_ESTOQUE_FINAL", 230.5, 15.6, &kThousandths, &kThousandths},
        {"VALOR_ESTOQUE_FINAL", 248.7, 17.5, &kAmount, &kAmount},
    };
    const char* captions[] = {"Qtd", "Peso", "Valor"};
    // i % 3 cycles Qtd, Peso, Valor under each section. The bound of 12 equals the number of
    // measures and must change with it.
    for (int i = 0; i < 12; ++i)
        grey(QString::fromLatin1(captions[i % 3]), measures[i].left, Align::Right,
             measures[i].width);
    list.groups.push_back(std::move(heading));

    Band& detail = list.detail;
    detail.height = mm(4.0);
    detail.alternateColor = QColor(192, 192, 192);  // silver
    detail.add(field({}, QStringLiteral("CODIGO_FAMILIA"), nullptr, 0.8, 0, 4.2, {}, font(7)));
    detail.add(field({}, QStringLiteral("CODIGO_GRUPO"), nullptr, 7.4, 0, 5.8, {}, font(7)));
    detail.add(
        field({}, QStringLiteral("NOME_GRUPO"), nullptr, 14.3, 0, 39.4, {}, font(7), Align::Left));
    for (const Measure& m : measures) {
        Item it = field({}, QString::fromLatin1(m.column), nullptr, m.left, 0, m.width,
                        m.format ? *m.format : QString(), font(7));
        // A zero measure prints blank, so a group with, say, no purchases shows empty purchase
        // columns.
        it.blankWhenZero = true;
        detail.add(it);
    }

    Band& summary = list.summary;
    summary.height = mm(7.9);
    summary.add(hline(0, 0, kFullWidth));
    summary.add(hline(0, 4.2, kFullWidth));
    summary.add(label({}, QStringLiteral("TOTAL"), 0.8, 0.8, font(7, true)));
    // Each total reuses its measure's column and width, so it sits under the figures it adds up,
    // with the total format.
    for (const Measure& m : measures)
        summary.add(sum(QString::fromLatin1(m.column), m.left, 0.8, m.width, *m.totalFormat));
}

void IncomeStatementLayout::buildExpenseList(report::DataPipeline* pipeline) {
    expenseList_ = std::make_shared<report::Report>();
    report::Report& list = *expenseList_;
    list.name = QStringLiteral("ppChildReport1");
    list.pipeline = pipeline;

    Group outer;
    outer.name = QStringLiteral("ppGroup1");
    outer.reprintHeaderOnNewPage = true;
    outer.outlineText = QStringLiteral("DEMONSTRATIVO DE DESPESAS");
    Band& h = outer.header;
    h.height = mm(10.3);
    h.add(label({}, QStringLiteral("DEMONSTRATIVO DE DESPESAS"), 0, 1.1, font(7, true)));
    h.add(hline(0, 5.0, kFullWidth));
    h.add(hline(0, 9.8, kFullWidth));
    const FontSpec caption = font(7, true);
    h.add(label(QStringLiteral("pplblCodigoObjetoCusto"), QStringLiteral("Código"), 3.4, 6.1,
                caption, Align::Right, 8.7));
    h.add(label(QStringLiteral("pplblDescricaoObjetoCusto"), QStringLiteral("Objeto de Custo"),
                14.3, 6.1, caption, Align::Left, 71.4));
    h.add(label(QStringLiteral("ppLblCodigoConta"), QStringLiteral("Código"), 89.2, 6.1, caption,
                Align::Right, 8.7));
    h.add(label(QStringLiteral("ppLblDescricaoConta"), QStringLiteral("Conta Contábil"), 100.0, 6.1,
                caption, Align::Left, 65.4));
    h.add(label({}, QStringLiteral("Créditos"), 167.0, 6.1, caption, Align::Right, 23.8));
    h.add(label({}, QStringLiteral("Débitos"), 192.4, 6.1, caption, Align::Right, 23.8));
    h.add(label({}, QStringLiteral("Sado"), 218.0, 6.1, caption, Align::Right, 23.8));
    h.add(label({}, QStringLiteral("Proporção (%)"), 243.9, 6.1, caption, Align::Right, 18.3));
    // What closes the list before its total.
    outer.footer.height = kExpenseListClosingSpace;
    list.groups.push_back(std::move(outer));

    // A cost object's subtotals; shown only with the breakdown, and only for a cost object of
    // more than one account row (a single row is its own subtotal).
    Group byObject;
    byObject.name = QStringLiteral("ppGroup3");
    // A new cost-object code starts a new group, so rows must arrive sorted by CODIGO_OBJETO_CUSTO
    // for each cost object to subtotal once.
    byObject.breakField = QStringLiteral("CODIGO_OBJETO_CUSTO");
    byObject.outlineField = QStringLiteral("DESCRICAO_OBJETO_CUSTO");
    byObject.outline = false;  // set by the layout switch
    auto state = subtotals_;
    // The header fires before a cost object's first row, so the count restarts at zero for each
    // cost object.
    byObject.header.beforePrint = [state](report::EventContext&, Band&) { state->rows = 0; };
    Band& f = byObject.footer;
    f.height = mm(4.2);
    f.beforePrint = [state](report::EventContext&, Band& band) {
        // This runs at print time and overrides the visibility applyCostObjectSwitch sets. A cost
        // object with three rows shows its subtotal; one with a single row does not, and none show
        // without the breakdown.
        band.visible = state->breakdown && state->rows > 1;
    };
    const auto byGroup = report::ResetScope::Group;
    const QString group = QStringLiteral("ppGroup3");
    // The Group reset ties these sums to ppGroup3, so each subtotal covers only the current cost
    // object's rows.
    f.add(sum(QStringLiteral("CREDITO"), 166.7, 0.4, 23.8, kAmount, byGroup, group));
    f.add(sum(QStringLiteral("DEBITO"), 192.4, 0.4, 23.8, kAmount, byGroup, group));
    f.add(sum(QStringLiteral("SALDO"), 218.3, 0.4, 23.8, kAmount, byGroup, group));
    f.add(sum(QStringLiteral("PERCENTUAL"), 244.2, 0.4, 18.3, kThousandths, byGroup, group));
    for (double x : {177.3, 202.9, 228.3, 249.8}) f.add(hline(x, 0, 13.2, 0.5));
    // Group order matters: ppGroup1 is pushed first and ppGroup3 second, and f is not used after
    // this move.
    list.groups.push_back(std::move(byObject));

    Band& detail = list.detail;
    detail.height = mm(3.2);
    // Counting happens in the detail band's event, so only rows that reach printing count toward
    // the subtotal decision.
    detail.beforePrint = [state](report::EventContext&, Band&) { ++state->rows; };
    const FontSpec body = font(7);
    Item objectCode = field(QStringLiteral("ppDBTextCodigoObjetoCusto"),
                            QStringLiteral("CODIGO_OBJETO_CUSTO"), nullptr, 3.6, 0, 8.7, {}, body);
    // Printed on a cost object's first row, and again at the top of a page the cost object runs
    // onto, so that no page shows accounts without their cost object.
    objectCode.printOnlyWhenChanged = true;
    objectCode.reprintOnNewPage = true;
    detail.add(objectCode);
    Item objectName = field(QStringLiteral("ppDBTextDescricaoObjetoCusto"),
                            QStringLiteral("DESCRICAO_OBJETO_CUSTO"), nullptr, 14.4, 0, 62.8, {},
                            body, Align::Left);
    objectName.printOnlyWhenChanged = true;
    objectName.reprintOnNewPage = true;
    detail.add(objectName);
    // The account code caption reads CODIGO_EMPENHO. The switch below keeps this field's left
    // aligned with its caption.
    detail.add(field(QStringLiteral("ppDBTextCodigoConta"), QStringLiteral("CODIGO_EMPENHO"),
                     nullptr, 89.3, 0, 8.7, {}, body));
    detail.add(field(QStringLiteral("ppDBTextDescricaoConta"), QStringLiteral("CONTA_CONTABIL"),
                     nullptr, 100.2, 0, 65.4, {}, body, Align::Left));
    detail.add(field({}, QStringLiteral("CREDITO"), nullptr, 166.7, 0, 23.9, kAmount, body));
    detail.add(field({}, QStringLiteral("DEBITO"), nullptr, 192.4, 0, 23.9, kAmount, body));
    detail.add(field({}, QStringLiteral("SALDO"), nullptr, 218.3, 0, 23.9, kAmount, body));
    detail.add(
        field({}, QStringLiteral("PERCENTUAL"), nullptr, 244.2, 0, 18.3, kThousandths, body));

    Band& summary = list.summary;
    summary.height = mm(4.2);
    // An empty list prints nothing, not even a total of zeros under the family list's.
    summary.beforePrint = [](report::EventContext& ctx, Band& band) {
        // A null pipeline also hides the total.
        band.visible = ctx.report().pipeline && !ctx.report().pipeline->eof();
    };
    summary.add(hline(0, 0, kFullWidth));
    summary.add(hline(0, 3.7, kFullWidth));
    summary.add(label({}, QStringLiteral("TOTAL"), 1.8, 0.6, font(7, true)));
    // These sums use the Report reset, so they total every row of the list, across all cost
    // objects.
    summary.add(sum(QStringLiteral("CREDITO"), 166.6, 0.6, 23.8, kAmount));
    summary.add(sum(QStringLiteral("DEBITO"), 192.3, 0.6, 23.8, kAmount));
    summary.add(sum(QStringLiteral("SALDO"), 218.3, 0.6, 23.8, kAmount));
    summary.add(sum(QStringLiteral("PERCENTUAL"), 244.2, 0.6, 18.3, kThousandths));
}

// Must run after construction, because it looks up items and groups by name and dereferences the
// results without checking. The expense list must still contain every name listed here.
void IncomeStatementLayout::applyCostObjectSwitch(bool breakdown) {
    report::Report& list = *expenseList_;
    for (const char* name : {"pplblCodigoObjetoCusto", "pplblDescricaoObjetoCusto",
                             "ppDBTextCodigoObjetoCusto", "ppDBTextDescricaoObjetoCusto"})
        list.findItem(QString::fromLatin1(name))->visible = breakdown;
    Group* byObject = list.findGroup(QStringLiteral("ppGroup3"));
    // This sets the footer's starting visibility; its beforePrint still decides per cost object as
    // it prints.
    byObject->footer.visible = breakdown;
    byObject->outline = breakdown;
    subtotals_->breakdown = breakdown;

    // Converts inches to the report's integer units through micronsPerInch, truncating any
    // fraction.
    const auto inches = [](double in) { return static_cast<int>(in * report::micronsPerInch); };
    Item* codeCaption = list.findItem(QStringLiteral("ppLblCodigoConta"));
    Item* nameCaption = list.findItem(QStringLiteral("ppLblDescricaoConta"));
    // With the breakdown, the account columns sit right of the cost-object columns: 3.5158 in is
    // about 89.3 mm and 3.9446 in about 100.2 mm. Without it they move to about 2.4 and 13.3 mm,
    // into the space of the hidden cost-object columns.
    codeCaption->left = inches(breakdown ? 3.5158 : 0.0937);
    nameCaption->left = inches(breakdown ? 3.9446 : 0.5226);
    // The detail fields copy the captions' new lefts, so values stay under their captions in both
    // layouts.
    list.findItem(QStringLiteral("ppDBTextDescricaoConta"))->left = nameCaption->left;
    list.findItem(QStringLiteral("ppDBTextCodigoConta"))->left = codeCaption->left;

    report_->findItem(QStringLiteral("myCheckBoxQuebrarObjetoCusto"))->checked = breakdown;
    // The statement group header is built hidden, so its rule prints only once this switch has
    // been applied.
    report_->findGroup(QStringLiteral("ppGroup2"))->header.visible = true;
}
