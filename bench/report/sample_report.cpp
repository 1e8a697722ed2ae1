#include "sample_report.h"

#include <QImage>
#include <QPainter>

#include "engine/session.h"
#include "engine/sqlite/sqlite_connection.h"
#include "report/event_context.h"

using namespace report;

namespace {

Item text(const QString& caption, double left, double top, double width, double size,
          bool bold = false, Align align = Align::Left) {
    Item it;
    it.kind = ItemKind::Label;
    it.text = caption;
    it.left = mm(left);
    it.top = mm(top);
    it.width = mm(width);
    it.height = mm(3.2);
    it.font.pointSize = size;
    it.font.bold = bold;
    it.align = align;
    return it;
}

Item field(const QString& name, double left, double top, double width, const QString& format = {},
           Align align = Align::Left, bool bold = false) {
    Item it = text({}, left, top, width, 7, bold, align);
    it.kind = ItemKind::DataField;
    it.field = name;
    it.displayFormat = format;
    return it;
}

Item line(double left, double top, double width, LineStyle style = LineStyle::Solid,
          QColor color = Qt::black) {
    Item it;
    it.kind = ItemKind::Line;
    it.left = mm(left);
    it.top = mm(top);
    it.width = mm(width);
    it.lineStyle = style;
    it.color = color;
    return it;
}

QImage logo() {
    QImage img(300, 120, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 70, 140));
    p.setPen(Qt::NoPen);
    p.drawEllipse(10, 10, 100, 100);
    p.setPen(QColor(0, 70, 140));
    QFont f("Liberation Sans");
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(120, 0, 180, 120), Qt::AlignVCenter, "KLV");
    return img;
}

}  // namespace

void SampleReport::createDatabase(const std::string& path, int rows) {
    engine::DatabaseHandle* h = engine::Session::defaultSession().open(
        "SQLITE", engine::ParamList::fromText("SERVER NAME=" + path + "\nCREATE=TRUE"));
    // Plain SQLite SQL on the benchmark's own table, past the dialect translator.
    auto& c = dynamic_cast<engine::sqlite::SqliteConnection&>(h->connection());
    const std::string n = std::to_string(rows);
    c.execRaw("DROP TABLE IF EXISTS linhas");
    c.execRaw(
        "CREATE TABLE linhas(codigo_grande_grupo INTEGER, descricao_grande_grupo TEXT, "
        "codigo_grupo INTEGER, descricao_grupo TEXT, codigo_subgrupo INTEGER, "
        "descricao_subgrupo TEXT, detalhes_1 TEXT, saldo REAL, saldo_computado REAL, "
        "rowcontrol_num INTEGER, rowcontrol_count INTEGER)");
    std::string sql =
        "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < :n - 1) "
        "INSERT INTO linhas SELECT "
        "CASE WHEN i < :n / 2 THEN 1 ELSE 2 END, "
        "CASE WHEN i < :n / 2 THEN 'ATIVO' ELSE 'PASSIVO' END, "
        "i / (:n / 40), 'GRUPO ' || (i / (:n / 40) + 1), "
        "i, 'Conta ' || i || ' - lançamento de teste', "
        "'Doc ' || (1000 + i % 977), "
        "CASE WHEN i % 53 = 0 THEN NULL ELSE ((i * 7919) % 100000) / 100.0 - 250 END, "
        "CASE WHEN i % 53 = 0 THEN NULL ELSE ((i * 7919) % 100000) / 100.0 - 250 END "
        "* CASE WHEN i < :n / 2 THEN 1 ELSE -1 END, "
        "i % (:n / 40) + 1, :n / 40 FROM c";
    // The row count is a number of ours, not outside input.
    for (std::size_t at; (at = sql.find(":n")) != std::string::npos;) sql.replace(at, 2, n);
    c.execRaw(sql);
    engine::Session::defaultSession().close(h);
}

SampleReport::SampleReport(const std::string& path) {
    handle_ = engine::Session::defaultSession().open(
        "SQLITE", engine::ParamList::fromText("SERVER NAME=" + path));
    db_.attachHandle(handle_);
    query_.setSql(
        "SELECT * FROM linhas ORDER BY codigo_grande_grupo, codigo_grupo, codigo_subgrupo");
    pipeline_ = std::make_unique<QueryPipeline>("ppBDEPipeline", query_);

    Report& r = report_;
    r.name = "ppReport";
    r.page.paperName = "Carta";
    r.page.paperWidth = 215900;
    r.page.paperHeight = 279400;
    r.page.marginTop = r.page.marginBottom = r.page.marginLeft = r.page.marginRight = 6350;
    r.pipeline = pipeline_.get();
    const double full = 203.2;

    Band& h = r.pageHeader;
    h.height = mm(31.75);
    Item img;
    img.kind = ItemKind::Image;
    img.image = logo();
    img.left = mm(1.058);
    img.width = mm(51.858);
    img.height = mm(20.373);
    h.add(img);
    h.add(text("Balanço Patrimonial", 153.447, 14.552, 49.212, 14, true, Align::Right));
    h.add(line(0, 20.638, full));
    h.add(text("Empresa:", 10.848, 23.019, 10.054, 7, false, Align::Right)).font.italic = true;
    h.add(text("(1) KALVORIN COMÉRCIO DE ALIMENTOS LTDA", 21.431, 23.019, 120, 7)).font.italic =
        true;
    h.add(text("Data Base:", 8.731, 26.988, 12.171, 7, false, Align::Right)).font.italic = true;
    h.add(text("31/12/2024", 21.431, 26.988, 40, 7)).font.italic = true;
    Item shade;
    shade.kind = ItemKind::Shape;
    shade.left = mm(188.119);
    shade.top = mm(26.458);
    shade.width = mm(14.552);
    shade.height = mm(5.027);
    shade.fillColor = QColor(201, 201, 201);
    shade.outline = false;
    h.add(shade);
    h.add(text("CTB004", 189.442, 26.988, 13, 10, true));
    h.add(line(0, 31.485, full));

    Group side;
    side.name = "ppGroup2";
    side.breakField = "CODIGO_GRANDE_GRUPO";
    side.outlineField = "DESCRICAO_GRANDE_GRUPO";
    side.keepTogether = true;
    side.header.height = mm(6.085);
    side.header.add(field("DESCRICAO_GRANDE_GRUPO", 0, 1.323, 70.908, {}, Align::Left, true))
        .font.pointSize = 8;
    side.footer.height = mm(5.556);
    side.footer.add(line(0, 0, full));
    Item sideSum = field("SALDO", 159.279, 1.058, 42.598, "#,0.00;(#,0.00)", Align::Right, true);
    sideSum.kind = ItemKind::Calc;
    sideSum.reset = ResetScope::Group;
    sideSum.resetGroup = "ppGroup2";
    sideSum.font.pointSize = 8;
    side.footer.add(sideSum);
    r.groups.push_back(side);

    Group grp;
    grp.name = "ppGroup1";
    grp.breakField = "CODIGO_GRUPO";
    grp.outlineField = "DESCRICAO_GRUPO";
    grp.footer.height = mm(1.852);
    r.groups.push_back(grp);

    Band& d = r.detail;
    d.height = mm(3.704);
    d.dynamicHeight = true;
    Item desc = field("DESCRICAO_GRUPO", 2.646, 0, 30.692, {}, Align::Left, true);
    desc.printOnlyWhenChanged = true;
    d.add(desc);
    d.add(field("CODIGO_SUBGRUPO", 35.190, 0, 9.260, {}, Align::Right));
    d.add(field("DESCRICAO_SUBGRUPO", 46.302, 0, 65.881));
    d.add(field("DETALHES_1", 113.242, 0, 23.813));
    d.add(field("SALDO", 138.642, 0, 29.369, "#,0.00;(#,0.00)", Align::Right));
    Item run = field("SALDO", 171.186, 0, 30.692, "#,0.00;(#,0.00)", Align::Right, true);
    run.kind = ItemKind::Calc;
    run.name = "DBCalc1";
    run.reset = ResetScope::Group;
    run.resetGroup = "ppGroup1";
    d.add(run);
    Item dotted = line(135.202, 3.175, 67.998, LineStyle::Dotted, QColor(192, 192, 192));
    dotted.name = "Line2";
    d.add(dotted);
    d.beforePrint = [](EventContext& ctx, Band&) {
        const bool last = ctx.value("ROWCONTROL_NUM") == ctx.value("ROWCONTROL_COUNT");
        ctx.item("DBCalc1")->visible = last;
        ctx.item("Line2")->visible = last;
    };

    Band& s = r.summary;
    s.height = mm(7.144);
    Item grey;
    grey.kind = ItemKind::Shape;
    grey.top = mm(0.794);
    grey.width = mm(full);
    grey.height = mm(6.085);
    grey.fillColor = QColor(128, 128, 128);
    grey.outline = false;
    s.add(grey);
    s.add(text("RESULTADO DO BALANÇO", 1.058, 2.381, 60, 8, true)).color = Qt::white;
    Item result =
        field("SALDO_COMPUTADO", 150.548, 2.381, 51.329, "#,0.00;(#,0.00)", Align::Right, true);
    result.kind = ItemKind::Calc;
    result.font.pointSize = 8;
    result.color = Qt::white;
    s.add(result);

    Band& f = r.pageFooter;
    f.height = mm(4.498);
    f.add(line(0, 0, full));
    f.add(text("KALVORIN Software", 2.646, 0.5, 40, 8));
    f.add(text("ctb_user", 77.788, 0.5, 40, 8));
    f.add(text("Emissão:", 129.047, 0.5, 12, 8));
    Item when;
    when.kind = ItemKind::SystemValue;
    when.system = SystemValueKind::PrintDateTime;
    when.displayFormat = "dd/mm/yyyy hh:nn";
    when.left = mm(141.745);
    when.top = mm(0.5);
    when.width = mm(30);
    when.font.pointSize = 8;
    f.add(when);
    f.add(text("Página:", 189.197, 0.5, 10, 8));
    Item page;
    page.kind = ItemKind::SystemValue;
    page.system = SystemValueKind::PageNumber;
    page.left = mm(199.250);
    page.top = mm(0.5);
    page.width = mm(8);
    page.font.pointSize = 8;
    f.add(page);
}

SampleReport::~SampleReport() {
    query_.close();
    db_.close();
    engine::Session::defaultSession().close(handle_);
}

void SampleReport::open() { query_.open(); }
