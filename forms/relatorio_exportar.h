#pragma once

#include <memory>

#include "forms/consult_form5.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TF_Print_Form5;

namespace engine {
class Query;
}
namespace report {
class Report;
}

// The export dialog: the user picks a format ("Excel" or "PDF") and a target path, and "Salvar"
// writes the opener's query into a workbook or its report into a PDF file, through a bare print
// template that lives exactly as long as the dialog. The dialog stays open for further saves.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the opener.
    engine::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;  // handed on, not read

    // Components, by their names.
    QLabel* Label1 = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;
    // The save dialog's default extension, given to a name chosen without one.
    static constexpr const char* kSaveDialogDefaultExt = "xlsx";

    void FormShow() override;
    // "&Salvar": exports to the path in the chosen format.
    void B_LocalizaClick(QObject* Sender) override;
    // Picks the path in a save dialog.
    void b_arquivoClick(QObject* Sender);

private:
    // Released with the dialog.
    std::unique_ptr<TF_Print_Form5> printForm_;
};

// The open export dialog and the bare template instance it exports through (null when none).
extern TF_RelatorioExportar* F_RelatorioExportar;
extern TF_Print_Form5* F_Print_Form5;
