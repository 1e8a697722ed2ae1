#include "errors/processar_contabilizacao_inconsistencia.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "base/exception_guard.h"
#include "engine/format_settings.h"
#include "forms/query_model.h"
#include "forms/toolbar_parts.h"
#include "host/company_context.h"
#include "report/display_format.h"
#include "report/report_runner.h"

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

const QColor navy(0, 0, 128);

// Heights of single-line texts of the printed list, by point size (micrometres).
constexpr int kText8 = 3440;
constexpr int kText9 = 3969;
constexpr int kText14 = 5821;

report::Item label(const QString& text, double points, int left, int top, int width, int height) {
    report::Item i;
    i.kind = report::ItemKind::Label;
    i.text = text;
    i.font.pointSize = points;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = height;
    return i;
}

report::Item dataField(const char* field, int left, int width, report::Align align) {
    report::Item i;
    i.kind = report::ItemKind::DataField;
    i.field = QString::fromLatin1(field);
    i.font.pointSize = 8;
    i.left = left;
    i.width = width;
    i.height = kText8;
    i.align = align;
    return i;
}

report::Item line(int left, int top, int width) {
    report::Item i;
    i.kind = report::ItemKind::Line;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = 265;
    i.lineWeight = 0.75;
    return i;
}

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QString::fromUtf8("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setClientSize(885, 560);

    ToolButton1 = ToolbarParts::divider(ToolBar1, "ToolButton1", 8);
    ToolButton1->move(66, 0);
    B_Imprime = ToolbarParts::speedButton(ToolBar1, "B_Imprime");
    B_Imprime->move(74, 0);
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));

    // The rows, ordered by date and document kind; the grid shows the description's first
    // 250 characters, the printed list the whole text.
    Q_Inconsistencia.addSql("select i.*,");
    Q_Inconsistencia.addSql("       substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia.addSql("  from tavro_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia.addSql("order by i.data,");
    Q_Inconsistencia.addSql("         i.especie");
    Q_Inconsistencia.addSql(" ");
    DS_Inconsistencia = std::make_unique<QueryModel>(Q_Inconsistencia);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    DS_Inconsistencia->setColumns({
        {QStringLiteral("Empresa"), "CODIGO_EMPRESA", 76, right},
        {QStringLiteral("Data"), "DATA", 74, left},
        {QStringLiteral("Chave"), "CHAVE", 69, right},
        {QString::fromUtf8("Espécie"), "ESPECIE", 126, left},
        {QStringLiteral("Documento"), "DOCUMENTO", 146, left},
        {QString::fromUtf8("Descrição"), "DESCRICAO", -1, left},
    });
    Q_Relatorio =
        std::make_unique<report::QueryPipeline>(QStringLiteral("Q_Relatorio"), Q_Inconsistencia);

    cxGrid1 = new QWidget(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* box = new QVBoxLayout(cxGrid1);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setModel(DS_Inconsistencia.get());
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setAlternatingRowColors(true);
    cxGrid1DBTableView1->setWordWrap(false);  // one line a row, as the list reads
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    box->addWidget(cxGrid1DBTableView1, 1);
    auto* footer = new QFrame(cxGrid1);
    footer->setFrameShape(QFrame::StyledPanel);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(2, 2, 2, 2);
    cxGrid1Footer = new QLabel(footer);
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    cxGrid1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid1Footer->setFixedWidth(76 - 4);
    footerRow->addWidget(cxGrid1Footer);
    footerRow->addStretch(1);
    box->addWidget(footer);
    connect(DS_Inconsistencia.get(), &QAbstractItemModel::modelReset, this, [this] {
        updateFooter();
        applyColumnWidths();
    });

    buildReport();
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { base::ExceptionGuard::run([this] { B_ImprimeClick(B_Imprime); }); });

    reopen();
    // The company and period lines of the printed list.
    sEmpresaContabil = QString::fromStdString(host::NomeEmpresa(host::EmpresaAtual()));
    sPeriodoContabil =
        QString::fromStdString(engine::FormatSettings::formatShortDate(host::DataHoraServidor())) +
        QStringLiteral(" a ") +
        QString::fromStdString(engine::FormatSettings::formatShortDate(host::DataHoraServidor()));
    F_ProcessarContabilizacaoInconsistencia = this;
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::reopen() {
    const QueryModel::Change change(*DS_Inconsistencia);
    Q_Inconsistencia.close();
    Q_Inconsistencia.open();
    // Every row counts in the footer.
    Q_Inconsistencia.fetchUpTo(std::numeric_limits<int>::max());
}

QString TF_ProcessarContabilizacaoInconsistencia::footerText(int rows) {
    return report::DisplayFormat::formatNumber(rows, QStringLiteral("Total:,0"));
}

void TF_ProcessarContabilizacaoInconsistencia::updateFooter() {
    cxGrid1Footer->setText(
        footerText(Q_Inconsistencia.active() ? Q_Inconsistencia.rowsFetched() : 0));
}

void TF_ProcessarContabilizacaoInconsistencia::applyColumnWidths() {
    // The description takes the rest (the last column stretches).
    const auto& columns = DS_Inconsistencia->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].width >= 0)
            cxGrid1DBTableView1->setColumnWidth(static_cast<int>(i), columns[i].width);
}

void TF_ProcessarContabilizacaoInconsistencia::resizeEvent(QResizeEvent* event) {
    TF_Single_Form5::resizeEvent(event);
    cxGrid1->setGeometry(0, ToolbarParts::kStripHeight, width(),
                         height() - ToolbarParts::kStripHeight);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    Relatorio.deviceType = QStringLiteral("Printer");
    report::ReportRunner::printToDevices(Relatorio, nullptr, this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(report::Report& Sender) {
    Sender.findItem(QStringLiteral("pplbEmpresa"))->text = sEmpresaContabil;
    Sender.findItem(QStringLiteral("pplbPeriodo"))->text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport() {
    using report::Align;
    report::Report& r = Relatorio;
    r.name = QStringLiteral("Relatorio");
    r.documentName = QStringLiteral("Report");
    r.page.paperName = QStringLiteral("A4");
    r.page.paperWidth = 210079;
    r.page.paperHeight = 296863;
    r.page.landscape = false;
    r.page.marginTop = 6350;
    r.page.marginBottom = 19050;
    r.page.marginLeft = 6350;
    r.page.marginRight = 6350;
    r.pipeline = Q_Relatorio.get();
    r.allowPrintToFile = true;
    r.showPrintDialog = true;
    r.deviceType = QStringLiteral("Printer");
    r.beforePrint = [this](report::Report& sender) { RelatorioBeforePrint(sender); };

    report::Band& header = r.pageHeader;
    header.height = 38100;
    {
        report::Item title = label(QString::fromUtf8("Relação Inconsistências Contabilização"), 14,
                                   99748, 11377, 97102, kText14);
        title.font.bold = true;
        title.align = Align::Right;
        header.add(title);
    }
    header.add(line(265, 18256, 202142));
    {
        report::Item i = label(QStringLiteral("Empresa:"), 9, 794, 20638, 14023, kText9);
        i.font.italic = true;
        header.add(i);
        i = label(QStringLiteral("-"), 9, 15610, 20638, 113242, kText9);
        i.name = QStringLiteral("pplbEmpresa");
        i.font.italic = true;
        header.add(i);
        i = label(QString::fromUtf8("Período:"), 9, 2117, 25400, 12700, kText9);
        i.font.italic = true;
        header.add(i);
        i = label(QStringLiteral("-"), 9, 15610, 25400, 67733, kText9);
        i.name = QStringLiteral("pplbPeriodo");
        i.font.italic = true;
        header.add(i);
    }
    header.add(line(0, 32808, 202142));
    const struct {
        const char* caption;
        int left;
    } captions[] = {{"Empresa", 794},   {"Data", 13229},      {"Chave", 40217},
                    {"Espécie", 49477}, {"Documento", 86519}, {"Descrição", 107950}};
    for (const auto& c : captions)
        header.add(label(QString::fromUtf8(c.caption), 8, c.left, 33338, 0, kText8));
    header.add(line(0, 37306, 202142));

    report::Band& detail = r.detail;
    detail.height = 3704;
    detail.dynamicHeight = true;
    detail.add(dataField("CODIGO_EMPRESA", 529, 11113, Align::Right));
    detail.add(dataField("DATA", 13229, 16933, Align::Left));
    detail.add(dataField("CHAVE", 30956, 17463, Align::Right));
    detail.add(dataField("ESPECIE", 49213, 35983, Align::Left));
    detail.add(dataField("DOCUMENTO", 86519, 20638, Align::Left));
    {
        report::Item memo = dataField("DESCRICAO_ERRO", 107950, 85461, Align::Left);
        memo.kind = report::ItemKind::Memo;
        memo.stretch = true;  // the whole text, wrapped at words, empty lines kept
        detail.add(memo);
    }

    report::Band& footer = r.pageFooter;
    footer.height = 5027;
    footer.add(line(0, 0, 202142));
    footer.add(
        label(QStringLiteral("Tavro - Sistemas Corporativos - RB"), 9, 0, 529, 52652, kText9));
    footer.add(label(QString::fromUtf8("Emissão:"), 9, 138377, 529, 14023, kText9));
    {
        report::Item date;
        date.kind = report::ItemKind::SystemValue;
        date.system = report::SystemValueKind::PrintDate;
        date.font.pointSize = 9;
        date.left = 153723;
        date.top = 529;
        date.width = 16404;
        date.height = kText9;
        footer.add(date);
    }
    footer.add(label(QStringLiteral("Pag.:"), 9, 178859, 529, 7408, kText9));
    {
        report::Item page;
        page.kind = report::ItemKind::SystemValue;
        page.system = report::SystemValueKind::PageNumber;
        page.font.pointSize = 9;
        page.left = 194998;
        page.top = 529;
        page.width = 1852;
        page.height = kText9;
        page.align = Align::Right;
        footer.add(page);
    }
}
