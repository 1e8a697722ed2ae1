#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "forms/workbook.h"

class QChar;
class QEvent;
class QFrame;
class QKeyEvent;
class QPrinter;
class QResizeEvent;
class QShowEvent;
class QToolButton;

namespace engine {
class Query;
}  // namespace engine
namespace report {
class Report;
}  // namespace report

// The template of the module's report forms: window frame, toolbar with preview, print and close,
// Enter-key navigation between the input controls, a guard that lets one preview or print run at
// a time, the bridge to the preview window and the run-time translation of its texts.
//
// A report form derives from it, places its controls as children of the form below the 37-pixel
// toolbar strip, enlarges the client area with setClientSize() and overrides B_VisualizaClick
// (its run routine, calling this one first) and FormShow. To run the same routine from
// B_Imprime, its constructor rebinds the captured handler:
//     EventoImprimeFilho = [this](QObject* s) { B_VisualizaClick(s); };
// and tells print from preview by comparing the sender with B_Imprime.
class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    // Components, by their names.
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QWidget* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;  // hidden, bound to nothing
    QToolButton* B_Envia = nullptr;     // hidden, bound to nothing
    QToolButton* B_Sair = nullptr;
    QWidget* ToolButton1 = nullptr;  // the divider after B_Sair

    // True while a guarded run of the preview or print handler is under way.
    bool BotaoClicado = false;

    using ClickHandler = std::function<void(QObject* Sender)>;
    // The handlers the buttons' clicks run behind the guard. By default they call the virtual
    // B_VisualizaClick / B_ImprimeClick, so a derived form's override is what runs; a derived
    // form's constructor may rebind them. Empty: the click runs nothing.
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    // Run (through the exception guard) every time the form is shown; nothing here.
    virtual void FormShow();
    // Every key typed in the form reaches this first; `Key` may be replaced, and the null
    // character consumes the key. Enter moves to the next control (see the source).
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    // The run routines' hooks: nothing here.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    void B_SairClick();
    // The print set-up dialog; no control of the template calls it.
    void B_ConfiguraClick();
    void ToolButton6Click();
    // Shows `Report` in a preview window, released also when the preview fails.
    void Preview(QObject* Sender, report::Report* Report);

    // The printer the print set-up dialog edits.
    QPrinter& printer();

    // Derived forms enlarge the window with this (the border is fixed).
    void setClientSize(int width, int height);

    // Captions and hints in the current language.
    void retranslateUi();

    // Exports (print_form5_export.cpp). The workbook of exportar_excel2 lives as long as the
    // form: each call refills its first sheet and adds one more empty sheet.
    forms::Workbook XLS;
    // The rows of `Q_Registro` into a workbook typed cell by cell from the values' texts; asks
    // before replacing a file. Failures throw.
    void exportar_excel(engine::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // The rows of `Q_Registro` into XLS, typed by the fields' data types, saved without asking;
    // offers to open the file (forms::SpreadsheetOpener). Failures end in one message.
    void exportar_excel2(engine::Query& Q_Registro, const QString& caminho);
    // `ppRelatorio` into a PDF file; asks before replacing a file. Failures throw.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // The export dialog over `Q_Registro` (workbook) and `ppRelatorio` (PDF), run modally;
    // returns when the user closes it.
    void exportar_relatorio(engine::Query* Q_Registro, report::Report* ppRelatorio,
                            int NumeroTotalColunas);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The guards behind B_Visualiza and B_Imprime: one run at a time.
    void ChamaVisualizaFilho(QObject* Sender);
    void ChamaImprimeFilho(QObject* Sender);
    void runGuarded(const ClickHandler& handler, QObject* Sender);
    void FormCreate();
    // Where the export operations' messages appear: over the form, or over the window in use
    // when the form is a bare instance that is never shown.
    QWidget* messageParent();

    std::unique_ptr<QPrinter> printer_;
    bool centred_ = false;
};
