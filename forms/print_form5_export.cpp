// The print template's export operations; the writing itself lives in SpreadsheetExport,
// PdfExport and SpreadsheetOpener.
#include <QApplication>
#include <memory>

#include "forms/pdf_export.h"
#include "forms/print_form5.h"
#include "forms/relatorio_exportar.h"
#include "forms/spreadsheet_export.h"

QWidget* TF_Print_Form5::messageParent() {
    return isVisible() ? this : QApplication::activeWindow();
}

void TF_Print_Form5::exportar_excel(engine::Query& Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas) {
    forms::SpreadsheetExport::exportarExcel(messageParent(), Q_Registro, caminho,
                                            NumeroTotalColunas);
}

void TF_Print_Form5::exportar_excel2(engine::Query& Q_Registro, const QString& caminho) {
    forms::SpreadsheetExport::exportarExcel2(messageParent(), XLS, Q_Registro, caminho);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho) {
    forms::PdfExport::exportarPdf(messageParent(), ppRelatorio, caminho);
}

void TF_Print_Form5::exportar_relatorio(engine::Query* Q_Registro, report::Report* ppRelatorio,
                                        int NumeroTotalColunas) {
    // Released when it closes, also when the modal run fails.
    const auto dialog = std::make_unique<TF_RelatorioExportar>(messageParent());
    F_RelatorioExportar = dialog.get();
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}
