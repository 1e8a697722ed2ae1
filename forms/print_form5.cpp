#include "forms/print_form5.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>

#include "base/abort.h"
#include "base/exception_guard.h"
#include "base/user_interaction.h"
#include "forms/data_grid.h"
#include "forms/preview.h"

namespace {

const QColor navy(0, 0, 128);

constexpr int kToolBarHeight = 37;
constexpr int kTopStripHeight = 5;
constexpr int kButtonBarHeight = 30;
constexpr int kBevelHeight = 3;

// The lowered line under the toolbar strip.
class BottomLine : public QFrame {
public:
    explicit BottomLine(QWidget* parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, height() - 2, width() - 1, height() - 2);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

QFrame* whitePanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, Qt::white);
    f->setPalette(pal);
    return f;
}

// A flat toolbar button: 65 x 26, bold navy caption, never takes the focus.
QToolButton* speedButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(65, 26);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, navy);
    b->setPalette(pal);
    return b;
}

bool isMemo(const QWidget* w) {
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    {
        QFont f = font();
        f.setPixelSize(11);
        setFont(f);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        setPalette(pal);
    }
    setSizeGripEnabled(false);

    Panel_ToolBar = whitePanel(this, "Panel_ToolBar");
    Panel_TopToolBar = whitePanel(Panel_ToolBar, "Panel_TopToolBar");
    ToolBar1 = whitePanel(Panel_ToolBar, "ToolBar1");
    Bevel_Panel = new BottomLine(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));

    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    B_Visualiza = speedButton(ToolBar1, "B_Visualiza");
    B_Imprime = speedButton(ToolBar1, "B_Imprime");
    B_Exportar = speedButton(ToolBar1, "B_Exportar");
    B_Envia = speedButton(ToolBar1, "B_Envia");
    B_Sair = speedButton(ToolBar1, "B_Sair");
    ToolButton1 = new QWidget(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFixedSize(8, 26);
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
    qApp->installEventFilter(this);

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
    if (auto* grid = qobject_cast<DataGrid*>(active)) {
        // The next column, from the last back to the first; the grid gets the Enter as well.
        const int column = grid->selectedIndex();
        grid->setSelectedIndex(column == grid->fieldCount() - 1 ? 0 : column + 1);
        return;
    }
    if (isMemo(active)) return;  // a new line
    Key = QChar(0);
    focusNextChild();
}

bool TF_Print_Form5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    if (sendingReplacement_) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Once per key: when it reaches the focused control of this window.
    if (!target || target != QApplication::focusWidget() || target->window() != this)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QChar typed;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        typed = QChar(13);
    else if (!key->text().isEmpty())
        typed = key->text().at(0);
    else
        return false;  // not a character
    QChar replaced = typed;
    if (!base::ExceptionGuard::run([&] { FormKeyPress(this, replaced); })) return true;
    if (replaced.isNull()) return true;  // consumed
    if (replaced == typed) return false;
    // The handler typed another character: the control receives that one instead.
    QKeyEvent other(QEvent::KeyPress, 0, key->modifiers(), QString(replaced));
    sendingReplacement_ = true;
    QCoreApplication::sendEvent(target, &other);
    sendingReplacement_ = false;
    return true;
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event) {
    // A plain form: Enter presses no default button and Escape does not close the window.
    QWidget::keyPressEvent(event);
}

void TF_Print_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        if (QScreen* s = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    base::ExceptionGuard::run([this] { FormShow(); });
}

void TF_Print_Form5::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width();
    Panel_ToolBar->setGeometry(0, 0, w, kToolBarHeight);
    Panel_TopToolBar->setGeometry(0, 0, w, kTopStripHeight);
    ToolBar1->setGeometry(0, kTopStripHeight, w, kButtonBarHeight);
    Bevel_Panel->setGeometry(0, kToolBarHeight - kBevelHeight, w, kBevelHeight);
}

void TF_Print_Form5::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}
