#include "host/batch_render.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/abort.h"
#include "base/silent_interaction.h"
#include "base/user_interaction.h"
#include "forms/file_replacement.h"
#include "forms/spreadsheet_export.h"
#include "forms/workbook.h"
#include "host/module_application.h"
#include "report/document_text.h"
#include "report/output_device.h"
#include "report/report_layout.h"
#include "report/report_model.h"
#include "reports/batch_registry.h"

namespace host {

namespace {

// The dialog seam of a batch run: nothing reaches a screen; messages are kept for the result.
class BatchDialogs : public base::SilentInteraction {
public:
    struct Message {
        MessageKind kind;
        QString text;
    };
    std::vector<Message> messages;

    Button message(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        messages.push_back({kind, text});
        return SilentInteraction::message(parent, kind, title, text, buttons);
    }
};

class ScopedSeam {
public:
    explicit ScopedSeam(std::unique_ptr<base::UserInteraction> seam)
        : previous_(base::UserInteraction::install(std::move(seam))) {}
    ~ScopedSeam() { base::UserInteraction::install(std::move(previous_)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    std::unique_ptr<base::UserInteraction> previous_;
};

std::runtime_error failure(const QString& text) { return std::runtime_error(text.toStdString()); }

// A message of the batch run in the module's language.
QString batchText(const char* source) { return QCoreApplication::translate("BatchRender", source); }

// A name beside `target` that nothing else uses, removed unless kept.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const QString& target) {
        const QFileInfo info(target);
        QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                            QStringLiteral(".XXXXXX.part"));
        file.setAutoRemove(false);
        if (!file.open())
            throw failure(batchText("Não foi possível gravar na pasta %1: %2")
                              .arg(info.absolutePath(), file.errorString()));
        path_ = file.fileName();
        // A temporary file is its owner's only; the report gets the permissions of any new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(path_).constData(), 0666 & ~mask);
    }
    ~TemporaryBeside() {
        if (!kept_) QFile::remove(path_);
    }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;
    const QString& path() const { return path_; }
    // Puts the complete file in place of `target` (replacing it in one step).
    void moveTo(const QString& target) {
        if (std::rename(QFile::encodeName(path_).constData(),
                        QFile::encodeName(target).constData()) != 0)
            throw failure(batchText("Não foi possível gravar o arquivo %1.").arg(target));
        kept_ = true;
    }

private:
    QString path_;
    bool kept_ = false;
};

// One file of a run, written complete under a temporary name; commit() puts it in place. Not
// committed, it leaves nothing behind.
class StagedFile {
public:
    virtual ~StagedFile() = default;
    virtual void commit() = 0;
};

class StagedPdf : public StagedFile {
public:
    StagedPdf(report::Report& rpt, const report::Document& doc, const QString& target)
        : temporary_(target), target_(target) {
        const QString device = rpt.deviceType;
        const QString file = rpt.textFileName;
        rpt.deviceType = QStringLiteral("PDFFile");
        rpt.textFileName = temporary_.path();
        struct Restore {
            report::Report& r;
            QString device, file;
            ~Restore() {
                r.deviceType = device;
                r.textFileName = file;
            }
        } restore{rpt, device, file};
        report::OutputDevice::create(rpt)->output(doc, nullptr);
    }
    void commit() override { temporary_.moveTo(target_); }

private:
    TemporaryBeside temporary_;
    QString target_;
};

class StagedText : public StagedFile {
public:
    StagedText(const report::Document& doc, const QString& target) : file_(target) {
        if (!file_.open(QIODevice::WriteOnly)) fail();
        file_.write(report::DocumentText::toPlainText(doc).toUtf8());
    }
    void commit() override {
        if (!file_.commit()) fail();
    }

private:
    [[noreturn]] void fail() {
        throw failure(batchText("Não foi possível gravar o arquivo %1: %2")
                          .arg(file_.fileName(), file_.errorString()));
    }
    QSaveFile file_;
};

// A sheet name the workbook format accepts: no []:*?/\, no apostrophe at either end, at most
// 31 characters, not used yet (names differ without regard to case).
QString sheetName(const QString& wanted, const QStringList& used) {
    QString name = wanted;
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\''))) name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("Planilha");
    name.truncate(31);
    const QString base = name;
    for (int n = 2; used.contains(name, Qt::CaseInsensitive); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = base.left(31 - suffix.size()) + suffix;
    }
    return name;
}

// One sheet per dataset, under a header of the fields' names; amounts as numbers, dates as
// dates, texts as texts, nulls as empty cells. Written complete or not at all.
void writeWorkbook(const std::vector<reports::BatchRenderable::Dataset>& datasets,
                   const QString& target) {
    forms::Workbook workbook;
    QStringList used;
    for (std::size_t i = 0; i < datasets.size(); ++i) {
        forms::Worksheet& sheet = i == 0 ? workbook.sheet(0) : workbook.addSheet();
        const QString name = sheetName(datasets[i].name, used);
        used << name;
        sheet.setName(name.toStdString());
        if (datasets[i].query)
            forms::SpreadsheetExport::fillByFieldType(*datasets[i].query, sheet,
                                                      forms::SpreadsheetExport::Nulls::Empty);
        sheet.fitColumns();  // the long field names readable when the workbook opens
    }
    workbook.save(target.toStdString());
}

class StagedWorkbook : public StagedFile {
public:
    StagedWorkbook(const std::vector<reports::BatchRenderable::Dataset>& datasets,
                   const QString& target)
        : replacement_(target.toStdString()) {
        writeWorkbook(datasets, QString::fromStdString(replacement_.temporaryPath()));
    }
    void commit() override { replacement_.commit(); }

private:
    forms::FileReplacement replacement_;
};

double dayCount(const QString& text) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) throw failure(batchText("Data inválida: %1 (use AAAA-MM-DD).").arg(text));
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

}  // namespace

BatchRender::Result BatchRender::run(ModuleApplication& app, const Request& request) noexcept {
    std::unique_ptr<ScopedSeam> scoped;
    BatchDialogs* dialogs = nullptr;
    try {
        auto seam = std::make_unique<BatchDialogs>();
        dialogs = seam.get();
        scoped = std::make_unique<ScopedSeam>(std::move(seam));
        if (app.state() != ModuleApplication::State::Attached)
            throw failure(
                batchText("O módulo de relatórios não está ligado ao banco de dados (DBSync)."));
        const std::optional<ReportForm> which = reports::BatchRegistry::find(request.report);
        if (!which)
            throw failure(batchText("Relatório desconhecido: %1 (conhecidos: %2).")
                              .arg(request.report, reports::BatchRegistry::codes().join(", ")));
        // At most one file per format, each file apart.
        std::optional<QString> pdf, txt, xlsx;
        QStringList targets;
        if (request.outputs.empty()) throw failure(batchText("Nenhum arquivo de saída."));
        for (const Request::Output& output : request.outputs) {
            const QString format = output.format.toLower();
            std::optional<QString>* slot = format == QLatin1String("pdf")    ? &pdf
                                           : format == QLatin1String("txt")  ? &txt
                                           : format == QLatin1String("xlsx") ? &xlsx
                                                                             : nullptr;
            if (!slot) throw failure(batchText("Formato desconhecido: %1.").arg(output.format));
            if (*slot) throw failure(batchText("Formato repetido: %1.").arg(output.format));
            if (output.file.isEmpty()) throw failure(batchText("Arquivo de saída vazio."));
            const QString target = QFileInfo(output.file).absoluteFilePath();
            if (targets.contains(target))
                throw failure(
                    batchText("O arquivo %1 foi indicado para mais de uma saída.").arg(target));
            targets << target;
            *slot = target;
        }
        const double baseDate = dayCount(request.baseDate);
        const auto& factory = ModuleRegistry::reportFormFactory(*which);
        if (!factory)
            throw failure(QCoreApplication::translate(
                "ModuleApplication", "Este relatório não está disponível nesta versão do módulo."));

        QPointer<QWidget> widget = factory(app.mainWindow());
        struct Release {
            QPointer<QWidget>& w;
            ~Release() { delete w.data(); }
        } release{widget};
        auto* form = dynamic_cast<reports::BatchRenderable*>(widget.data());
        if (!form)
            throw failure(
                batchText("O relatório %1 não pode ser gerado sem janela.").arg(request.report));
        form->batchSelect({request.company, baseDate, request.costObjects});
        // Written in this order and put in place in this order once all are written: a PDF
        // target that cannot be replaced fails before any other file appears.
        std::vector<std::unique_ptr<StagedFile>> staged;
        bool ready = false;
        form->batchRun([&](report::Report& rpt) {
            ready = true;
            if (!pdf && !txt) return;
            const std::shared_ptr<report::Document> doc = report::ReportLayout(rpt).run();
            if (pdf) staged.push_back(std::make_unique<StagedPdf>(rpt, *doc, *pdf));
            if (txt) staged.push_back(std::make_unique<StagedText>(*doc, *txt));
        });
        if (!ready) throw failure(batchText("O relatório não gerou dados."));
        // The workbook holds the rows the report printed, as the run left its datasets.
        if (xlsx) staged.push_back(std::make_unique<StagedWorkbook>(form->batchDatasets(), *xlsx));
        for (const auto& file : staged) file->commit();
        return {Written, {}};
    } catch (const base::Abort&) {
        // The run stopped itself after telling why: an information means no data.
        if (!dialogs || dialogs->messages.empty())
            return {Failed, batchText("O relatório foi interrompido.").toStdString()};
        const BatchDialogs::Message& last = dialogs->messages.back();
        return {last.kind == base::UserInteraction::MessageKind::Information ? NoData : Failed,
                last.text.toStdString()};
    } catch (const std::exception& e) {
        return {Failed, e.what()};
    } catch (...) {
        return {Failed, batchText("Erro desconhecido.").toStdString()};
    }
}

}  // namespace host
