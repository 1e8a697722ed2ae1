#include "forms/print_form5.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QTextEdit>
#include <QToolButton>

#include "base/abort.h"
#include "base/exception_guard.h"
#include "base/user_interaction.h"
#include "forms/data_grid.h"
#include "forms/key_preview.h"
#include "forms/preview.h"
#include "forms/toolbar_parts.h"
#include "forms/window_look.h"

namespace {

bool isMemo(const QWidget* w) {
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    forms::setTemplateFrame(this, Qt::black);

    Panel_ToolBar = ToolbarParts::whitePanel(this, "Panel_ToolBar");
    Panel_TopToolBar = ToolbarParts::whitePanel(Panel_ToolBar, "Panel_TopToolBar");
    ToolBar1 = ToolbarParts::whitePanel(Panel_ToolBar, "ToolBar1");
    Bevel_Panel = ToolbarParts::bottomLine(Panel_ToolBar, "Bevel_Panel");

    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    B_Visualiza = ToolbarParts::speedButton(ToolBar1, "B_Visualiza");
    B_Imprime = ToolbarParts::speedButton(ToolBar1, "B_Imprime");
    B_Exportar = ToolbarParts::speedButton(ToolBar1, "B_Exportar");
    B_Envia = ToolbarParts::speedButton(ToolBar1, "B_Envia");
    B_Sair = ToolbarParts::speedButton(ToolBar1, "B_Sair");
    ToolButton1 = ToolbarParts::divider(ToolBar1, "ToolButton1", 8);
    for (QWidget* w : {static_cast<QWidget*>(B_Visualiza), static_cast<QWidget*>(B_Imprime),
                       static_cast<QWidget*>(B_Exportar), static_cast<QWidget*>(B_Envia),
                       static_cast<QWidget*>(B_Sair), ToolButton1})
        bar->addWidget(w, 0, Qt::AlignTop);
    bar->addStretch(1);
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);
    // Texts without a translation: the same in every language.
    B_Exportar->setText(QStringLiteral("E&xportar"));
    B_Exportar->setToolTip(QStringLiteral("Exportar"));
    retranslateUi();

    setClientSize(481, 199);

    connect(B_Visualiza, &QToolButton::clicked, this,
            [this] { base::ExceptionGuard::run([this] { ChamaVisualizaFilho(B_Visualiza); }); });
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { base::ExceptionGuard::run([this] { ChamaImprimeFilho(B_Imprime); }); });
    connect(B_Sair, &QToolButton::clicked, this,
            [this] { base::ExceptionGuard::run([this] { B_SairClick(); }); });

    // Key preview: every key typed in the form passes here before the focused control.
    new KeyPreview(this, [this](QObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); });

    FormCreate();
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::FormCreate() {
    // Paint what is waiting before the derived form does its own creation work; user input
    // stays queued until the form exists.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Virtual dispatch at click time: a derived form's override is what runs. A derived form's
    // constructor may rebind these after this point.
    EventoVisualizaFilho = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    EventoImprimeFilho = [this](QObject* Sender) { B_ImprimeClick(Sender); };
    BotaoClicado = false;
}

void TF_Print_Form5::retranslateUi() {
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Envia->setText(tr("&Envia"));
    B_Envia->setToolTip(tr("Enviar E-mail"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
}

void TF_Print_Form5::setClientSize(int width, int height) { setFixedSize(width, height); }

QPrinter& TF_Print_Form5::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TF_Print_Form5::ChamaVisualizaFilho(QObject* Sender) {
    runGuarded(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ChamaImprimeFilho(QObject* Sender) { runGuarded(EventoImprimeFilho, Sender); }

void TF_Print_Form5::runGuarded(const ClickHandler& handler, QObject* Sender) {
    // The focused control commits its pending input (its exit handling runs before the report).
    if (QWidget* active = focusWidget()) active->clearFocus();
    if (BotaoClicado) throw base::Abort();  // a click during a run is dropped
    BotaoClicado = true;
    QPointer<TF_Print_Form5> self(this);
    struct Release {
        QPointer<TF_Print_Form5>& form;
        ~Release() {
            if (form) form->BotaoClicado = false;
        }
    } release{self};
    const ClickHandler run = handler;  // the form may go away while it runs
    if (run) run(Sender);
}

void TF_Print_Form5::FormShow() {}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick() { close(); }

void TF_Print_Form5::ToolButton6Click() { close(); }

void TF_Print_Form5::B_ConfiguraClick() {
    base::UserInteraction::current().printDialog(this, printer(), 1, 9999, false);
}

void TF_Print_Form5::Preview(QObject*, report::Report* Report) {
    std::unique_ptr<TF_Preview> window = std::make_unique<TF_Preview>(this);
    F_Preview = window.get();
    window->Execute(Report);
}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key) {
    if (Key != QChar(13)) return;
    QWidget* active = focusWidget();
    if (DataGrid::advanceColumn(active)) return;
    if (isMemo(active)) return;  // a new line
    Key = QChar(0);
    focusNextChild();
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event) {
    // A plain form: Enter presses no default button and Escape does not close the window.
    QWidget::keyPressEvent(event);
}

void TF_Print_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        forms::centreOnScreen(this);
    }
    base::ExceptionGuard::run([this] { FormShow(); });
}

void TF_Print_Form5::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ToolbarParts::placeStrip(Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel, width());
}

void TF_Print_Form5::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}
