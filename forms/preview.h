#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TNumEdit;

namespace report {
class Report;
class ReportViewer;
}  // namespace report

// The module's window for looking at a finished report before printing it: the pages, a toolbar
// with close, print, page navigation with a page field and a zoom list, a status line, the
// outline of groups and pages beside the pages and a text search (Ctrl+F).
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Shows `report` (its device "Screen") in the window, maximised and modal; returns when the
    // window closes.
    void Execute(report::Report* report);

    // The report has been run to its devices since the window was last shown.
    bool Executed = false;

    // Components, by their names.
    report::ReportViewer* ppViewer1 = nullptr;
    QFrame* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Imprime = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QComboBox* AdrockComboBox1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* L_Status = nullptr;
    QPushButton* B_Cancelar = nullptr;  // stops a long generation
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* Irparapgina1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* Sair1 = nullptr;
    QAction* Localizar1 = nullptr;  // Ctrl+F
    QTreeWidget* Outline = nullptr;
    QSplitter* Splitter = nullptr;
    QFrame* SearchBar = nullptr;
    QLineEdit* Edt_Localizar = nullptr;
    QLabel* L_Localizar = nullptr;
    QLabel* L_LocalizarCaption = nullptr;
    QPushButton* B_Anterior = nullptr;
    QPushButton* B_Proxima = nullptr;

    // Handlers.
    void FormShow();
    void B_SairClick();
    void B_ImprimeClick();
    void Imprime1Click();
    void Sair1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(QKeyEvent* event);
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void Localizar1Click();

    // Captions and hints in the current language.
    void retranslateUi();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void runReport();
    void fillOutline();
    void search(bool forward);
    void closeSearch();

    bool shownOnce_ = false;
};

// The preview window most recently created; its creator stores it here and releases it.
extern TF_Preview* F_Preview;
