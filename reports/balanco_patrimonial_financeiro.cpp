/*
 * Runs the CTB004 balance sheet: the user picks a company from a lookup list and a reference date,
 * then previews or prints. The constructor attaches the statement text to Qr_Relatorio, wraps it
 * in a pipeline and has BalanceSheetLayout build the report on it. Both buttons go through
 * B_VisualizaClick, which binds the choices into the statement, opens it and sends the report to
 * the screen or to the printer. Just before printing, ppReportBeforePrint fills the header and
 * footer labels by name. The batch operations reuse the same controls and openStatement, replacing
 * only the output step with a sink.
 */
#include "reports/balanco_patrimonial_financeiro.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

#include "engine/date_time.h"
#include "engine/query.h"
#include "forms/preview.h"
#include "host/company_context.h"
#include "host/module_registry.h"
#include "report/query_pipeline.h"
#include "report/report_runner.h"
#include "reports/balance_sheet_layout.h"
#include "reports/balance_sheet_statement.h"
#include "reports/lookup_combo_box.h"

namespace {

// Runs at static initialisation: registers the form's factory and maps report code CTB004 to it
// for batch rendering.
const host::Registration registration([] {
    host::ModuleRegistry::registerReportForm(
        host::ReportForm::BalancoPatrimonialFinanceiro,
        [](QWidget* owner) -> QWidget* { return new TF_RBalancoPatrimonialFinanceiro(owner); });
    reports::BatchRegistry::add(QStringLiteral("CTB004"),
                                host::ReportForm::BalancoPatrimonialFinanceiro);
});

const QString kCaption = QStringLiteral("Balanço Patrimonial (Financeiro)");

// The floor drops any time-of-day fraction, so a value such as 45000.75 converts as day 45000.
QDate toDate(double days) {
    const auto c = engine::DateTime::toCivil(std::floor(days));
    return QDate(c.year, c.month, c.day);
}

double toDays(const QDate& d) { return engine::DateTime::fromDate(d.year(), d.month(), d.day()); }

// Keeps the right edge fixed at `right`: the width comes from the text's size hint, so a longer
// caption extends leftwards; the height is fixed at 13.
QLabel* captionLabel(QWidget* parent, const char* name, const QString& text, int right, int top) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int width = l->sizeHint().width();
    l->setGeometry(right - width, top, width, 13);
    return l;
}

}  // namespace

// Both queries use the "Data_Base" connection. The pipeline is created before build because the
// layout keeps its pointer, and the before-print handler is set after build.
TF_RBalancoPatrimonialFinanceiro::TF_RBalancoPatrimonialFinanceiro(QWidget* parent)
    : TF_Print_Form5(parent),
      Q_Empresa(std::make_unique<engine::Query>("Data_Base")),
      Qr_Relatorio(std::make_unique<engine::Query>("Data_Base")) {
    setObjectName(QStringLiteral("F_RBalancoPatrimonialFinanceiro"));
    setWindowTitle(kCaption);
    setClientSize(542, 189);

    // Captions right-aligned against the boxes they name.
    Label1 = captionLabel(this, "Label1", QStringLiteral("Empresa"), 113, 79);
    Label7 = captionLabel(this, "Label7", QStringLiteral("Data Base"), 113, 105);

    cbxEmpresa = new LookupComboBox(this);
    cbxEmpresa->setObjectName(QStringLiteral("cbxEmpresa"));
    cbxEmpresa->setGeometry(118, 75, 356, 21);
    Edt_DataBase = new QDateEdit(this);
    Edt_DataBase->setObjectName(QStringLiteral("Edt_DataBase"));
    Edt_DataBase->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_DataBase->setCalendarPopup(true);
    Edt_DataBase->setGeometry(118, 102, 122, 21);
    setTabOrder(cbxEmpresa, Edt_DataBase);

    Q_Empresa->setSql(reports::balanceSheetCompanies());
    Qr_Relatorio->setSql(reports::balanceSheetStatement());
    ppBDEPipeline =
        std::make_unique<report::QueryPipeline>(QStringLiteral("BDEPipeline"), *Qr_Relatorio);
    BalanceSheetLayout::build(ppReport, ppBDEPipeline.get());
    ppReport.beforePrint = [this](report::Report&) { ppReportBeforePrint(); };

    // B_Imprime runs the same routine; the routine tells the two apart by the sender.
    EventoImprimeFilho = [this](QObject* Sender) { B_VisualizaClick(Sender); };
}

TF_RBalancoPatrimonialFinanceiro::~TF_RBalancoPatrimonialFinanceiro() = default;

// The base handler runs first, so the title it sets is then overwritten with this form's fixed
// caption.
void TF_RBalancoPatrimonialFinanceiro::changeEvent(QEvent* event) {
    TF_Print_Form5::changeEvent(event);
    // The template names its own caption; this form keeps its own in every language.
    if (event->type() == QEvent::LanguageChange) setWindowTitle(kCaption);
}

// The company query is opened and bound to the list only on the first show. Later shows reuse it,
// but the date is reset to today and the selection to the session's company every time.
void TF_RBalancoPatrimonialFinanceiro::FormShow() {
    TF_Print_Form5::FormShow();
    Edt_DataBase->setDate(toDate(engine::DateTime::nowLocal()));
    if (!Q_Empresa->active()) {
        Q_Empresa->open();
        cbxEmpresa->setListSource(Q_Empresa.get(), QStringLiteral("CODIGO_EMPRESA"),
                                  QStringLiteral("RAZAO_SOCIAL"));
    }
    cbxEmpresa->setKeyValue(engine::Value::fromFloat(host::EmpresaAtual()));
}

// Closing first lets the new parameter values take effect. A null company throws before the query
// runs, so no report is produced.
void TF_RBalancoPatrimonialFinanceiro::openStatement() {
    Qr_Relatorio->close();
    const engine::Value company = cbxEmpresa->keyValue();
    if (company.isNull())
        throw std::runtime_error("Escolha a empresa: o relatório é emitido para uma empresa.");
    Qr_Relatorio->paramByName("CODIGO_EMPRESA").setFloat(company.asFloat());
    Qr_Relatorio->paramByName("DATA_BASE").setDateTime(toDays(Edt_DataBase->date()));
    // No test for an empty result: the statement always has its fixed lines.
    Qr_Relatorio->open();
}

// If openStatement throws, nothing is printed or previewed. The printer path returns early and
// never creates a preview window.
void TF_RBalancoPatrimonialFinanceiro::B_VisualizaClick(QObject* Sender) {
    TF_Print_Form5::B_VisualizaClick(Sender);
    openStatement();
    if (Sender == B_Imprime) {
        ppReport.allowPrintToFile = true;
        ppReport.deviceType = QStringLiteral("Printer");
        report::ReportRunner::printToDevices(ppReport, nullptr, this);
        return;
    }
    ppReport.deviceType = QStringLiteral("Screen");
    // The preview lives only while it is shown, also when it fails.
    auto preview = std::make_unique<TF_Preview>(this);
    F_Preview = preview.get();
    // Declared after `preview`, so it is destroyed first, clearing F_Preview before the window is
    // freed, including when Execute throws.
    struct Forget {
        ~Forget() { F_Preview = nullptr; }
    } forget;
    preview->Execute(&ppReport);
}

// ppImage1Tag_ limits the logo load to one per form instance. Each lookup is checked, so a missing
// item is skipped.
void TF_RBalancoPatrimonialFinanceiro::ppReportBeforePrint() {
    report::Item* logo = ppReport.findItem(QStringLiteral("ppImage1"));
    if (logo && logo->visible && ppImage1Tag_ == 0) {
        ppImage1Tag_ = 1;
        try {
            const std::optional<QImage> image = host::LogotipoEmpresa();
            // An empty optional, or an exception, leaves a null image rather than stopping the
            // print.
            logo->image = image ? *image : QImage();
        } catch (...) {
            // A report without its logo still prints.
            logo->image = QImage();
        }
    }
    if (report::Item* empresa = ppReport.findItem(QStringLiteral("ppEmpresa"))) {
        // The chosen company's list text; none when the company is not in the list.
        empresa->text =
            cbxEmpresa->keyInList() && Q_Empresa->active() && !Q_Empresa->eof()
                ? QString::fromStdString(Q_Empresa->fieldByName("RAZAO_SOCIAL").asString())
                : QString();
    }
    if (report::Item* date = ppReport.findItem(QStringLiteral("ppDataBase")))
        date->text = Edt_DataBase->text();
    if (report::Item* user = ppReport.findItem(QStringLiteral("ppNomeUsuario")))
        user->text = QString::fromStdString(host::UsuarioAtual());
}

// FormShow runs first so that the company list is open; the date it sets to today is then replaced
// by the selection's date.
void TF_RBalancoPatrimonialFinanceiro::batchSelect(const Selection& selection) {
    FormShow();
    cbxEmpresa->setKeyValue(engine::Value::fromFloat(selection.company));
    if (!cbxEmpresa->keyInList())
        throw std::runtime_error(QStringLiteral("A empresa %1 não está entre as empresas que o "
                                                "usuário pode ver.")
                                     .arg(selection.company)
                                     .toStdString());
    Edt_DataBase->setDate(toDate(selection.baseDate));
}

// A null sender runs the base step without matching B_Imprime; the sink receives the report in
// place of the preview or printer.
void TF_RBalancoPatrimonialFinanceiro::batchRun(const Sink& sink) {
    TF_Print_Form5::B_VisualizaClick(nullptr);
    openStatement();
    sink(ppReport);
}

// A single sheet: after batchRun, Qr_Relatorio holds the rows the report printed.
std::vector<reports::BatchRenderable::Dataset> TF_RBalancoPatrimonialFinanceiro::batchDatasets() {
    return {{QStringLiteral("Balanço Patrimonial"), Qr_Relatorio.get()}};
}
