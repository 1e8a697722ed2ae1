/*
 * Runs the CTB003 income statement from a company combo box, a reference date and a cost-object
 * check box. The chosen company's key is held in empresaKey_, and the combo box and the company
 * query are kept in step with it through setEmpresaKey. run() opens four queries in a fixed order:
 * the movements query, which also stops the run with a message when it has no rows, then expenses,
 * then updated gross profit fed from the movements row, then net profit fed from the two before
 * it. After that it applies the cost-object switch to the layout and hands the report to an output
 * callback. Preview, print and batch rendering all share run().
 */
#include "reports/demonstrativo_resultado_exercicio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/abort.h"
#include "base/user_interaction.h"
#include "engine/date_time.h"
#include "engine/query.h"
#include "forms/preview.h"
#include "host/company_context.h"
#include "host/module_registry.h"
#include "report/query_pipeline.h"
#include "report/report_model.h"
#include "report/report_runner.h"
#include "reports/income_statement_layout.h"
#include "reports/report_statements.h"

namespace {

const host::Registration registration([] {
    host::ModuleRegistry::registerReportForm(
        host::ReportForm::DemonstrativoResultadoExercicio,
        [](QWidget* owner) -> QWidget* { return new TF_RDemonstrativoResultadoExercicio(owner); });
    reports::BatchRegistry::add(QStringLiteral("CTB003"),
                                host::ReportForm::DemonstrativoResultadoExercicio);
});

// Day counts are measured from this date: 1900-01-01 becomes 2, and the date edits and batch
// selections convert through it in both directions.
const QDate kDayZero(1899, 12, 30);

double dayCount(const QDate& date) { return static_cast<double>(kDayZero.daysTo(date)); }

// Each query uses the "Data_Base" connection and has its text set once here; only the parameters
// change between runs.
std::unique_ptr<engine::Query> statement(std::string_view sql) {
    auto q = std::make_unique<engine::Query>("Data_Base");
    q->setSql(sql);
    return q;
}

// A number field of the current row for a parameter: a null field gives 0.
double numberOr0(engine::Query& q, const char* field) {
    // An empty query gives 0 as well, so a missing row and a null value feed the same parameter.
    if (q.eof()) return 0;
    const engine::Field& f = q.fieldByName(field);
    return f.isNull() ? 0 : f.asFloat();
}

// A caption ending at `right` (it grows leftwards with its text, from x 122 at least).
void placeRightAligned(QLabel* label, int right, int top) {
    // With right edge 163, a width of at least 41 puts the label's left edge at 122 or further
    // left.
    const int width = std::max(41, label->sizeHint().width());
    label->setGeometry(right - width, top, width, label->sizeHint().height());
}

QString companyCode(const engine::Value& key) {
    if (key.isNull()) return {};
    // No decimals and fixed notation, so a key of 12 becomes "12" rather than "12.0" or an
    // exponent form.
    return QString::number(key.asFloat(), 'f', 0);
}

}  // namespace

const QString TF_RDemonstrativoResultadoExercicio::kNoDataMessage = QStringLiteral(
    "Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!.");

TF_RDemonstrativoResultadoExercicio::TF_RDemonstrativoResultadoExercicio(QWidget* parent)
    : TF_Print_Form5(parent) {
    setObjectName(QStringLiteral("F_RDemonstrativoResultadoExercicio"));
    setClientSize(622, 198);
    setWindowTitle(QStringLiteral("Demonstrativo do Resultado do Exercício"));

    Label1 = new QLabel(QStringLiteral("Empresa"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    placeRightAligned(Label1, 163, 77);
    cbxEmpresa = new QComboBox(this);
    cbxEmpresa->setObjectName(QStringLiteral("cbxEmpresa"));
    cbxEmpresa->setGeometry(168, 71, 356, 21);
    Label1->setBuddy(cbxEmpresa);
    Label7 = new QLabel(QStringLiteral("Data Base"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAlignment(Qt::AlignRight | Qt::AlignTop);
    placeRightAligned(Label7, 163, 101);
    Edt_DataBase = new QDateEdit(this);
    Edt_DataBase->setObjectName(QStringLiteral("Edt_DataBase"));
    Edt_DataBase->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_DataBase->setCalendarPopup(true);
    Edt_DataBase->setGeometry(168, 98, 122, 21);
    Label7->setBuddy(Edt_DataBase);
    ChkBxQuebrarObjetoCusto = new QCheckBox(QStringLiteral("Quebrar por Objeto de Custo"), this);
    ChkBxQuebrarObjetoCusto->setObjectName(QStringLiteral("ChkBxQuebrarObjetoCusto"));
    ChkBxQuebrarObjetoCusto->move(168, 138);
    ChkBxQuebrarObjetoCusto->adjustSize();
    ChkBxQuebrarObjetoCusto->setChecked(false);
    setTabOrder(cbxEmpresa, Edt_DataBase);
    setTabOrder(Edt_DataBase, ChkBxQuebrarObjetoCusto);
    // `activated` fires only on user choice, not on setCurrentIndex, so changes made in code do
    // not come back through companyChosen.
    connect(cbxEmpresa, &QComboBox::activated, this,
            &TF_RDemonstrativoResultadoExercicio::companyChosen);

    Q_Empresa = statement(reports::sql::ctb003_empresa);
    Qr_Relatorio = statement(reports::sql::ctb003_movimento_familia_grupo);
    Qr_DespesaContabil = statement(reports::sql::ctb003_despesas);
    Qr_LucroBrutoAtualizado = statement(reports::sql::ctb003_lucro_bruto_atualizado);
    Qr_LucroLiquido = statement(reports::sql::ctb003_lucro_liquido);
    ppBDEPipeline =
        std::make_unique<report::QueryPipeline>(QStringLiteral("ppBDEPipeline"), *Qr_Relatorio);
    ppBDEPipeline_DespesaContabil = std::make_unique<report::QueryPipeline>(
        QStringLiteral("ppBDEPipeline_DespesaContabil"), *Qr_DespesaContabil);
    ppBDEPipeline_LucroBrutoAtualizado = std::make_unique<report::QueryPipeline>(
        QStringLiteral("ppBDEPipeline_LucroBrutoAtualizado"), *Qr_LucroBrutoAtualizado);
    ppBDEPipeline_LucroLiquido = std::make_unique<report::QueryPipeline>(
        QStringLiteral("ppBDEPipeline_LucroLiquido"), *Qr_LucroLiquido);

    IncomeStatementLayout::Pipelines pipelines;
    pipelines.lucroBrutoAtualizado = ppBDEPipeline_LucroBrutoAtualizado.get();
    pipelines.lucroLiquido = ppBDEPipeline_LucroLiquido.get();
    pipelines.relatorio = ppBDEPipeline.get();
    pipelines.despesaContabil = ppBDEPipeline_DespesaContabil.get();
    // The layout owns the report; ppReport is a non-owning pointer into layout_ and is valid only
    // while layout_ exists.
    layout_ = std::make_unique<IncomeStatementLayout>(pipelines);
    ppReport = &layout_->report();
    ppReport->beforePrint = [this](report::Report&) { ppReportBeforePrint(); };

    // Print runs the same routine as preview; the routine tells them apart by the sender.
    EventoImprimeFilho = [this](QObject* Sender) { B_VisualizaClick(Sender); };
}

TF_RDemonstrativoResultadoExercicio::~TF_RDemonstrativoResultadoExercicio() = default;

void TF_RDemonstrativoResultadoExercicio::changeEvent(QEvent* event) {
    TF_Print_Form5::changeEvent(event);
    // The form's own caption has no translation.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QStringLiteral("Demonstrativo do Resultado do Exercício"));
}

// Signals are blocked so that clearing and refilling do not count as a user's choice. The loop
// leaves the query at end of data, so it is rewound before setEmpresaKey repositions it.
void TF_RDemonstrativoResultadoExercicio::fillCompanies() {
    const QSignalBlocker block(cbxEmpresa);
    cbxEmpresa->clear();
    if (Q_Empresa->active()) {
        for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
            cbxEmpresa->addItem(
                QString::fromStdString(Q_Empresa->fieldByName("RAZAO_SOCIAL").asString()),
                Q_Empresa->fieldByName("CODIGO_EMPRESA").asFloat());
        Q_Empresa->first();
    }
    setEmpresaKey(empresaKey_);
}

// The key is stored even when no entry matches: index stays -1 and the combo box shows no
// selection, which requireListedCompany later rejects.
void TF_RDemonstrativoResultadoExercicio::setEmpresaKey(const engine::Value& key) {
    empresaKey_ = key;
    int index = -1;
    if (!key.isNull()) {
        for (int i = 0; i < cbxEmpresa->count(); ++i) {
            if (cbxEmpresa->itemData(i).toDouble() == key.asFloat()) {
                index = i;
                break;
            }
        }
    }
    const QSignalBlocker block(cbxEmpresa);
    cbxEmpresa->setCurrentIndex(index);
    // Q_Empresa follows the choice, as the list's data source does.
    if (index >= 0 && Q_Empresa->active()) Q_Empresa->moveTo(index + 1);
}

// A negative index carries no entry data, so it is ignored.
void TF_RDemonstrativoResultadoExercicio::companyChosen(int index) {
    if (index < 0) return;
    setEmpresaKey(engine::Value::fromFloat(cbxEmpresa->itemData(index).toDouble()));
}

// Unlike the balance-sheet form, the company query is reopened on every show. The key is set
// before fillCompanies so that the refilled list selects the session's company.
void TF_RDemonstrativoResultadoExercicio::FormShow() {
    TF_Print_Form5::FormShow();
    Edt_DataBase->setDate(QDate::currentDate());
    Q_Empresa->close();
    Q_Empresa->open();
    empresaKey_ = engine::Value::fromFloat(host::EmpresaAtual());
    fillCompanies();
}

void TF_RDemonstrativoResultadoExercicio::requireListedCompany() {
    // The header names the company of the list's chosen row: a run for a company that the list
    // does not hold (the session's company when the user may not see it, or none) would print
    // another company's name over its figures.
    if (cbxEmpresa->currentIndex() >= 0) return;
    // A null or zero key means no company was chosen; any other key names the company that is
    // missing from the list.
    const QString text =
        empresaKey_.isNull() || empresaKey_.asFloat() == 0
            ? QStringLiteral("Selecione a empresa do relatório.")
            : QStringLiteral(
                  "A empresa %1 não está entre as empresas que você pode consultar. "
                  "Selecione uma empresa da lista.")
                  .arg(companyCode(empresaKey_));
    base::UserInteraction::current().message(
        this, base::UserInteraction::MessageKind::Warning,
        QCoreApplication::translate("MessageDialog", "Warning"), text,
        static_cast<int>(base::UserInteraction::Button::Ok));
    cbxEmpresa->setFocus();
    // Abort follows a warning, so in batch mode this counts as a failure and not as "no data".
    throw base::Abort();
}

void TF_RDemonstrativoResultadoExercicio::B_VisualizaClick(QObject* Sender) {
    TF_Print_Form5::B_VisualizaClick(Sender);
    // The lambda is the output step; run() calls it only after every query is open and the layout
    // switch has been applied.
    run([this, Sender](report::Report& rpt) {
        if (Sender == B_Imprime) {
            rpt.allowPrintToFile = true;
            rpt.deviceType = QStringLiteral("Printer");
            report::ReportRunner::printToDevices(rpt, nullptr, this);
        } else {
            rpt.deviceType = QStringLiteral("Screen");
            // Released also when the preview fails.
            std::unique_ptr<TF_Preview> window = std::make_unique<TF_Preview>(this);
            F_Preview = window.get();
            window->Execute(&rpt);
        }
    });
}

// The order matters: Qr_Relatorio must be open before its row feeds the gross-profit parameters,
// and net profit needs both the expenses and gross-profit queries open.
void TF_RDemonstrativoResultadoExercicio::run(const std::function<void(report::Report&)>& output) {
    requireListedCompany();
    const double company = empresaKey_.asFloat();
    const double baseDate = dayCount(Edt_DataBase->date());

    Qr_Relatorio->close();
    Qr_Relatorio->paramByName("codigo_empresa").setFloat(company);
    Qr_Relatorio->paramByName("data_base").setDateTime(baseDate);
    Qr_Relatorio->open();

    // An empty movements query stops the run with an information message and Abort, which batch
    // rendering reports as no data.
    if (Qr_Relatorio->eof()) {
        base::UserInteraction::current().message(
            this, base::UserInteraction::MessageKind::Information,
            QCoreApplication::translate("MessageDialog", "Information"), kNoDataMessage,
            static_cast<int>(base::UserInteraction::Button::Ok));
        throw base::Abort();
    }

    Qr_DespesaContabil->close();
    Qr_DespesaContabil->paramByName("codigo_empresa").setFloat(company);
    Qr_DespesaContabil->paramByName("data_base").setDateTime(baseDate);
    Qr_DespesaContabil->paramByName("listar_objeto_custo")
        .setInteger(ChkBxQuebrarObjetoCusto->isChecked() ? 1 : 0);
    Qr_DespesaContabil->open();

    Qr_LucroBrutoAtualizado->close();
    Qr_LucroBrutoAtualizado->paramByName("codigo_empresa").setFloat(company);
    Qr_LucroBrutoAtualizado->paramByName("data_base").setDateTime(baseDate);
    Qr_LucroBrutoAtualizado->paramByName("receitas_vendas")
        .setFloat(numberOr0(*Qr_Relatorio, "RECEITAS_VENDAS"));
    Qr_LucroBrutoAtualizado->paramByName("estoque_inicial")
        .setFloat(numberOr0(*Qr_Relatorio, "ESTOQUE_INICIAL"));
    Qr_LucroBrutoAtualizado->paramByName("compras").setFloat(numberOr0(*Qr_Relatorio, "COMPRAS"));
    Qr_LucroBrutoAtualizado->paramByName("estoque_final")
        .setFloat(numberOr0(*Qr_Relatorio, "ESTOQUE_FINAL"));
    Qr_LucroBrutoAtualizado->open();

    Qr_LucroLiquido->close();
    Qr_LucroLiquido->paramByName("lucro_bruto")
        .setFloat(numberOr0(*Qr_LucroBrutoAtualizado, "LUCRO_BRUTO_ATUALIZADO"));
    Qr_LucroLiquido->paramByName("total_despesas")
        .setFloat(numberOr0(*Qr_DespesaContabil, "VALOR_TOTAL"));
    Qr_LucroLiquido->paramByName("valor_Venda")
        .setFloat(numberOr0(*Qr_Relatorio, "RECEITAS_VENDAS"));
    Qr_LucroLiquido->open();

    // Applied after the queries and before output, so the printed layout matches the check box
    // used for the expenses query.
    layout_->applyCostObjectSwitch(ChkBxQuebrarObjetoCusto->isChecked());
    output(*ppReport);
}

// The items are dereferenced without a null check; the logo is loaded at most once per form and is
// left unchanged when the session company has none.
void TF_RDemonstrativoResultadoExercicio::ppReportBeforePrint() {
    report::Item* logo = ppReport->findItem(QStringLiteral("ppImage1"));
    if (logo->visible && !logoLoaded_) {
        logoLoaded_ = true;
        // The session's company's logo (none leaves the box empty); never fails.
        if (std::optional<QImage> image = host::LogotipoEmpresa()) logo->image = *image;
    }
    // requireListedCompany has already made sure a row is selected, so this is the name of the
    // company whose figures were queried.
    ppReport->findItem(QStringLiteral("ppEmpresa"))->text = cbxEmpresa->currentText();
    ppReport->findItem(QStringLiteral("ppDataBase"))->text = Edt_DataBase->text();
    ppReport->findItem(QStringLiteral("ppNomeUsuario"))->text =
        QString::fromStdString(host::UsuarioAtual());
}

// The selection's day count is floored and counted from kDayZero, so 45000.75 gives the same date
// as 45000.
void TF_RDemonstrativoResultadoExercicio::batchSelect(const Selection& selection) {
    FormShow();
    setEmpresaKey(engine::Value::fromFloat(selection.company));
    if (cbxEmpresa->currentIndex() < 0)
        throw std::runtime_error(
            QStringLiteral("A empresa %1 não está entre as empresas que o usuário pode consultar.")
                .arg(selection.company)
                .toStdString());
    Edt_DataBase->setDate(kDayZero.addDays(static_cast<qint64>(std::floor(selection.baseDate))));
    ChkBxQuebrarObjetoCusto->setChecked(selection.costObjects);
}

void TF_RDemonstrativoResultadoExercicio::batchRun(const Sink& sink) {
    // A null sender stands for neither button; the sink takes the place of preview and printing.
    TF_Print_Form5::B_VisualizaClick(nullptr);
    run(sink);
}

std::vector<reports::BatchRenderable::Dataset>
TF_RDemonstrativoResultadoExercicio::batchDatasets() {
    // The sheet order here is the order of the exported workbook; each query holds the rows left
    // by the last run.
    return {{QStringLiteral("Demonstrativo"), Qr_LucroBrutoAtualizado.get()},
            {QStringLiteral("Lucro Liquido"), Qr_LucroLiquido.get()},
            {QStringLiteral("Familia e Grupo"), Qr_Relatorio.get()},
            {QStringLiteral("Despesas"), Qr_DespesaContabil.get()}};
}
