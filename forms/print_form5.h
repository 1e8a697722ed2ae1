#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QChar;
class QEvent;
class QFrame;
class QKeyEvent;
class QPrinter;
class QResizeEvent;
class QShowEvent;
class QToolButton;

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

    std::unique_ptr<QPrinter> printer_;
    bool centred_ = false;
};
