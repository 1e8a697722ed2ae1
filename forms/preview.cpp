#include "forms/preview.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/exception_guard.h"
#include "forms/num_edit.h"
#include "forms/window_look.h"
#include "report/report_model.h"
#include "report/report_viewer.h"

TF_Preview* F_Preview = nullptr;

namespace {

// Glyphs of the toolbar, drawn rather than loaded.
QIcon doorGlyph() {
    QPixmap pm(29, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(170, 120, 60));
    p.drawRect(2, 1, 11, 18);
    p.setBrush(QColor(220, 190, 120));
    p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(9, 3), QPoint(9, 19), QPoint(2, 19)}));
    p.setPen(QPen(QColor(0, 110, 0), 2));
    p.drawLine(14, 10, 26, 10);
    p.drawLine(26, 10, 22, 6);
    p.drawLine(26, 10, 22, 14);
    return QIcon(pm);
}

QIcon printerGlyph() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 6);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(1, 6, 14, 6);
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 8, 5);
    p.fillRect(12, 8, 2, 1, QColor(0, 160, 0));
    return QIcon(pm);
}

// kind: 0 first, 1 previous, 2 next, 3 last.
QIcon navGlyph(int kind) {
    QPixmap pm(16, 15);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const bool left = kind < 2;
    QPolygonF tri = left ? QPolygonF({QPointF(4, 7.5), QPointF(11, 2), QPointF(11, 13)})
                         : QPolygonF({QPointF(12, 7.5), QPointF(5, 2), QPointF(5, 13)});
    p.drawPolygon(tri);
    if (kind == 0) p.drawRect(QRectF(2, 2, 2, 11));
    if (kind == 3) p.drawRect(QRectF(12, 2, 2, 11));
    return QIcon(pm);
}

QToolButton* bigButton(QWidget* parent, const QString& text, const QString& hint,
                       const QIcon& icon) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(29, 20));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFixedSize(65, 50);
    b->setFocusPolicy(Qt::NoFocus);
    forms::setNavyCaption(b);
    return b;
}

QToolButton* navButton(QWidget* parent, const QString& hint, int kind) {
    auto* b = new QToolButton(parent);
    b->setToolTip(hint);
    b->setIcon(navGlyph(kind));
    b->setIconSize(QSize(16, 15));
    b->setAutoRaise(true);
    b->setFixedSize(25, 25);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QFrame* loweredPanel(QWidget* parent, int w, int h) {
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->setFixedSize(w, h);
    return f;
}

QLabel* navyLabel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, forms::kCaptionNavy);
    l->setPalette(pal);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Every handler runs through the module's guard: no exception crosses the event loop.
template <typename F>
void guarded(F&& f) {
    base::ExceptionGuard::run(std::forward<F>(f));
}

}  // namespace

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(tr("Visualização"));
    forms::useFormFont(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(979, 692);
    setSizeGripEnabled(false);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Toolbar.
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(0);
    B_Sair = bigButton(ToolBar1, tr("&Sair"), tr("Fechar a janela"), doorGlyph());
    B_Imprime = bigButton(ToolBar1, tr("&Imprime"), tr("Imprimir o relatório"), printerGlyph());
    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    bar->addSpacing(8);  // ToolButton7

    Panel4 = new QFrame(ToolBar1);
    Panel4->setFixedSize(543, 50);
    auto* p4 = new QHBoxLayout(Panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    p4->setSpacing(2);
    Panel2 = loweredPanel(Panel4, 155, 49);
    auto* p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(3, 1, 3, 2);
    p2->setSpacing(1);
    Label2 = navyLabel(Panel2, tr("Paginação"));
    p2->addWidget(Label2);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(0);
    SpeedButton3 = navButton(Panel2, tr("Primeira página"), 0);
    SpeedButton4 = navButton(Panel2, tr("Página anterior"), 1);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    NumEdit1->setFixedSize(34, 24);
    NumEdit1->setTextAlignment(TNumEdit::Alignment::Center);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    {
        QFont f = NumEdit1->font();
        f.setBold(true);
        f.setPixelSize(13);
        NumEdit1->setFont(f);
    }
    SpeedButton5 = navButton(Panel2, tr("Próxima página"), 2);
    SpeedButton6 = navButton(Panel2, tr("Última página"), 3);
    nav->addWidget(SpeedButton3);
    nav->addWidget(SpeedButton4);
    nav->addWidget(NumEdit1);
    nav->addWidget(SpeedButton5);
    nav->addWidget(SpeedButton6);
    p2->addLayout(nav);
    Panel3 = loweredPanel(Panel4, 138, 49);
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(6, 1, 6, 2);
    p3->setSpacing(1);
    Label3 = navyLabel(Panel3, tr("Zoom"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(tr("Zoom"));
    AdrockComboBox1->setFixedWidth(124);
    AdrockComboBox1->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"),
                               QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
                               QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    p3->addWidget(Label3);
    p3->addWidget(AdrockComboBox1);
    p4->addWidget(Panel2);
    p4->addWidget(Panel3);
    p4->addStretch();
    bar->addWidget(Panel4);
    bar->addStretch();
    root->addWidget(ToolBar1);
    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::HLine);
    border->setFrameShadow(QFrame::Sunken);
    root->addWidget(border);

    // Outline beside the pages.
    Splitter = new QSplitter(Qt::Horizontal, this);
    Outline = new QTreeWidget(Splitter);
    Outline->setObjectName(QStringLiteral("Outline"));
    Outline->setHeaderHidden(true);
    Outline->setFocusPolicy(Qt::ClickFocus);
    ppViewer1 = new report::ReportViewer(Splitter);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
    ppViewer1->setFocusPolicy(Qt::ClickFocus);
    Splitter->addWidget(Outline);
    Splitter->addWidget(ppViewer1);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({200, 780});
    root->addWidget(Splitter, 1);

    // Text search, shown by Ctrl+F.
    SearchBar = new QFrame(this);
    SearchBar->setFrameShape(QFrame::StyledPanel);
    auto* sb = new QHBoxLayout(SearchBar);
    sb->setContentsMargins(4, 2, 4, 2);
    L_LocalizarCaption = new QLabel(tr("Localizar:"), SearchBar);
    sb->addWidget(L_LocalizarCaption);
    Edt_Localizar = new QLineEdit(SearchBar);
    Edt_Localizar->setObjectName(QStringLiteral("Edt_Localizar"));
    Edt_Localizar->setFixedWidth(240);
    Edt_Localizar->installEventFilter(this);
    sb->addWidget(Edt_Localizar);
    auto* prev = B_Anterior = new QPushButton(tr("Anterior"), SearchBar);
    auto* next = B_Proxima = new QPushButton(tr("Próxima"), SearchBar);
    prev->setAutoDefault(false);
    next->setAutoDefault(false);
    prev->setFocusPolicy(Qt::NoFocus);
    next->setFocusPolicy(Qt::NoFocus);
    sb->addWidget(prev);
    sb->addWidget(next);
    L_Localizar = new QLabel(SearchBar);
    sb->addWidget(L_Localizar);
    sb->addStretch();
    SearchBar->hide();
    root->addWidget(SearchBar);

    // Status line.
    Panel1 = new QFrame(this);
    Panel1->setFixedHeight(15);
    auto* st = new QHBoxLayout(Panel1);
    st->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    {
        QFont f = L_Status->font();
        f.setBold(true);
        L_Status->setFont(f);
        QPalette pal = L_Status->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        L_Status->setPalette(pal);
    }
    st->addWidget(L_Status, 1);
    B_Cancelar = new QPushButton(tr("Cancelar"), Panel1);
    B_Cancelar->setFixedHeight(15);
    B_Cancelar->setFocusPolicy(Qt::NoFocus);
    B_Cancelar->setAutoDefault(false);
    B_Cancelar->hide();
    st->addWidget(B_Cancelar);
    root->addWidget(Panel1);

    // Popup menu; its shortcuts work anywhere in the window.
    PopupMenu1 = new QMenu(this);
    Imprime1 = PopupMenu1->addAction(tr("Imprime"));
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = PopupMenu1->addAction(tr("Ir para página ..."));
    Irparapgina1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addAction(tr("Zoom"));
    Zoom1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addAction(tr("Sair"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    Localizar1 = new QAction(tr("Localizar ..."), this);
    Localizar1->setShortcut(QKeySequence::Find);
    addAction(Localizar1);
    auto* findNext = new QAction(this);
    findNext->setShortcut(QKeySequence::FindNext);
    addAction(findNext);
    auto* findPrev = new QAction(this);
    findPrev->setShortcut(QKeySequence::FindPrevious);
    addAction(findPrev);

    // Tab order: the page field first, the zoom list second.
    setTabOrder(NumEdit1, AdrockComboBox1);

    connect(B_Sair, &QToolButton::clicked, this, [this] { guarded([this] { B_SairClick(); }); });
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { guarded([this] { B_ImprimeClick(); }); });
    connect(Imprime1, &QAction::triggered, this, [this] { guarded([this] { Imprime1Click(); }); });
    connect(Sair1, &QAction::triggered, this, [this] { guarded([this] { Sair1Click(); }); });
    connect(Irparapgina1, &QAction::triggered, this,
            [this] { guarded([this] { Irparapgina1Click(); }); });
    connect(Zoom1, &QAction::triggered, this, [this] { guarded([this] { Zoom1Click(); }); });
    connect(Localizar1, &QAction::triggered, this,
            [this] { guarded([this] { Localizar1Click(); }); });
    connect(findNext, &QAction::triggered, this, [this] { guarded([this] { search(true); }); });
    connect(findPrev, &QAction::triggered, this, [this] { guarded([this] { search(false); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { guarded([this] { SpeedButton3Click(); }); });
    connect(SpeedButton4, &QToolButton::clicked, this,
            [this] { guarded([this] { SpeedButton4Click(); }); });
    connect(SpeedButton5, &QToolButton::clicked, this,
            [this] { guarded([this] { SpeedButton5Click(); }); });
    connect(SpeedButton6, &QToolButton::clicked, this,
            [this] { guarded([this] { SpeedButton6Click(); }); });
    connect(NumEdit1, &TNumEdit::entered, this, [this] { guarded([this] { NumEdit1Enter(); }); });
    connect(NumEdit1, &TNumEdit::exited, this, [this] { guarded([this] { NumEdit1Exit(); }); });
    connect(NumEdit1, &TNumEdit::keyDown, this,
            [this](QKeyEvent* e) { guarded([this, e] { NumEdit1KeyDown(e); }); });
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { AdrockComboBox1Change(); }); });
    connect(ppViewer1, &report::ReportViewer::pageChanged, this,
            [this] { guarded([this] { ppViewer1PageChange(); }); });
    connect(ppViewer1, &report::ReportViewer::statusChanged, this,
            [this] { guarded([this] { ppViewer1StatusChange(); }); });
    connect(ppViewer1, &report::ReportViewer::documentChanged, this, [this] { fillOutline(); });
    connect(B_Cancelar, &QPushButton::clicked, this, [this] { ppViewer1->cancelGeneration(); });
    connect(Outline, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        ppViewer1->gotoPosition(item->data(0, Qt::UserRole).toInt() + 1,
                                item->data(0, Qt::UserRole + 1).toInt());
    });
    connect(Outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        ppViewer1->gotoPosition(item->data(0, Qt::UserRole).toInt() + 1,
                                item->data(0, Qt::UserRole + 1).toInt());
    });
    connect(Edt_Localizar, &QLineEdit::returnPressed, this,
            [this] { guarded([this] { search(true); }); });
    connect(Edt_Localizar, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int hits = ppViewer1->findText(text);
        L_Localizar->setText(text.isEmpty() ? QString()
                             : hits == 0
                                 ? tr("Texto não encontrado")
                                 : tr("%1 de %2").arg(ppViewer1->currentHit() + 1).arg(hits));
    });
    connect(next, &QPushButton::clicked, this, [this] { search(true); });
    connect(prev, &QPushButton::clicked, this, [this] { search(false); });
}

void TF_Preview::retranslateUi() {
    setWindowTitle(tr("Visualização"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    Label2->setText(tr("Paginação"));
    SpeedButton3->setToolTip(tr("Primeira página"));
    SpeedButton4->setToolTip(tr("Página anterior"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    SpeedButton5->setToolTip(tr("Próxima página"));
    SpeedButton6->setToolTip(tr("Última página"));
    Label3->setText(tr("Zoom"));
    AdrockComboBox1->setToolTip(tr("Zoom"));
    {
        const QSignalBlocker block(AdrockComboBox1);
        AdrockComboBox1->setItemText(0, tr("Largura da Página"));
        AdrockComboBox1->setItemText(1, tr("Página Inteira"));
        AdrockComboBox1->setItemText(2, tr("Tamanho Normal"));
    }
    Imprime1->setText(tr("Imprime"));
    Irparapgina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
    Localizar1->setText(tr("Localizar ..."));
    L_LocalizarCaption->setText(tr("Localizar:"));
    B_Anterior->setText(tr("Anterior"));
    B_Proxima->setText(tr("Próxima"));
    B_Cancelar->setText(tr("Cancelar"));
}

void TF_Preview::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

TF_Preview::~TF_Preview() {
    if (F_Preview == this) F_Preview = nullptr;
}

void TF_Preview::Execute(report::Report* report) {
    ppViewer1->setReport(report);
    const bool outline = report && report->outlineEnabled && report->outlineVisible;
    Outline->setVisible(outline);
    Localizar1->setEnabled(!report || report->textSearchEnabled);
    // Without a window manager the maximised state is not applied: take the screen anyway.
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    // The page field comes first in the tab order and so takes the focus, which runs the
    // report. A window shown without becoming active still gets its pages.
    QTimer::singleShot(0, this, [this] {
        NumEdit1->setFocus(Qt::TabFocusReason);
        if (!Executed) NumEdit1Enter();
    });
}

void TF_Preview::FormShow() {
    Executed = false;
    const QSignalBlocker block(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
    ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
}

void TF_Preview::done(int result) {
    ppViewer1->cancelGeneration();
    QDialog::done(result);
}

void TF_Preview::B_SairClick() { close(); }

void TF_Preview::B_ImprimeClick() {
    if (ppViewer1->generating()) return;
    if (!ppViewer1->document()) runReport();
    if (ppViewer1->document()) {
        report::Report* r = ppViewer1->report();
        // The pages shown are the pages printed.
        ppViewer1->print(r ? r->allowPrintToFile : true, r ? r->showPrintDialog : true);
    }
}

void TF_Preview::Imprime1Click() { B_Imprime->click(); }
void TF_Preview::Sair1Click() { B_Sair->click(); }
void TF_Preview::Irparapgina1Click() { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Zoom1Click() { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::SpeedButton3Click() { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->lastPage(); }

void TF_Preview::runReport() {
    if (!ppViewer1->report()) return;
    if (ppViewer1->generating()) return;
    B_Cancelar->show();
    struct Restore {
        TF_Preview* w;
        ~Restore() { w->B_Cancelar->hide(); }
    } restore{this};
    // The viewer is the device of a preview, whatever device the report names for printing.
    ppViewer1->generate();
}

void TF_Preview::NumEdit1Enter() {
    if (Executed) return;
    Executed = true;
    // Laid out after the focus change has finished, with progress in the status line.
    QTimer::singleShot(0, this, [this] {
        guarded([this] {
            const bool hadFocus = NumEdit1->hasFocus();
            runReport();
            if (hadFocus && isVisible()) NumEdit1->selectAll();
        });
    });
}

void TF_Preview::NumEdit1Exit() {
    const QString text = QString::number(NumEdit1->value(), 'g', 15);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw std::runtime_error(tr("'%1' não é um valor inteiro válido").arg(text).toStdString());
    ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlAlone =
        mods == Qt::ControlModifier && QApplication::mouseButtons() == Qt::NoButton;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            NumEdit1Exit();
            return;
        case Qt::Key_End:
            ctrlAlone ? ppViewer1->lastPage() : ppViewer1->scrollToPageBottom();
            return;
        case Qt::Key_Home:
            ctrlAlone ? ppViewer1->firstPage() : ppViewer1->scrollToPageTop();
            return;
        case Qt::Key_PageUp:
            ppViewer1->scrollPages(-1);
            return;
        case Qt::Key_PageDown:
            ppViewer1->scrollPages(1);
            return;
        case Qt::Key_Up:
            ppViewer1->scrollLines(-1);
            return;
        case Qt::Key_Down:
            ppViewer1->scrollLines(1);
            return;
        case Qt::Key_Left:
            ppViewer1->scrollColumns(-1);
            return;
        case Qt::Key_Right:
            ppViewer1->scrollColumns(1);
            return;
        default:
            return;
    }
}

void TF_Preview::AdrockComboBox1Change() {
    using Z = report::ReportViewer::ZoomSetting;
    const QString t = AdrockComboBox1->currentText();
    if (t == tr("Largura da Página"))
        ppViewer1->setZoomSetting(Z::PageWidth);
    else if (t == tr("Página Inteira"))
        ppViewer1->setZoomSetting(Z::WholePage);
    else if (t == tr("Tamanho Normal") || t == QLatin1String("100%"))
        ppViewer1->setZoomPercentage(100);
    else if (t == QLatin1String("10%"))
        ppViewer1->setZoomPercentage(10);
    else if (t == QLatin1String("25%"))
        ppViewer1->setZoomPercentage(25);
    else if (t == QLatin1String("50%"))
        ppViewer1->setZoomPercentage(50);
    else if (t == QLatin1String("75%"))
        ppViewer1->setZoomPercentage(75);
    else if (t == QLatin1String("150%"))
        ppViewer1->setZoomPercentage(150);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1PageChange() { NumEdit1->setValue(ppViewer1->absolutePageNo()); }

void TF_Preview::ppViewer1StatusChange() { L_Status->setText(ppViewer1->statusText()); }

void TF_Preview::Localizar1Click() {
    SearchBar->show();
    Edt_Localizar->setFocus(Qt::ShortcutFocusReason);
    Edt_Localizar->selectAll();
}

void TF_Preview::search(bool forward) {
    if (Edt_Localizar->text().isEmpty()) {
        Localizar1Click();
        return;
    }
    if (ppViewer1->hitCount() == 0) ppViewer1->findText(Edt_Localizar->text());
    forward ? ppViewer1->findNext() : ppViewer1->findPrevious();
    if (ppViewer1->hitCount() > 0)
        L_Localizar->setText(
            tr("%1 de %2").arg(ppViewer1->currentHit() + 1).arg(ppViewer1->hitCount()));
}

void TF_Preview::closeSearch() {
    SearchBar->hide();
    ppViewer1->findText(QString());
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edt_Localizar) {
        // Esc in the search field closes the search, not the window.
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            closeSearch();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
}

void TF_Preview::fillOutline() {
    Outline->clear();
    auto doc = ppViewer1->document();
    if (!doc) return;
    std::function<void(QTreeWidgetItem*, const report::OutlineNode&)> add =
        [&](QTreeWidgetItem* parent, const report::OutlineNode& node) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Outline);
            item->setText(0, node.text);
            item->setData(0, Qt::UserRole, node.page);
            item->setData(0, Qt::UserRole + 1, node.y);
            for (const auto& child : node.children) add(item, child);
        };
    for (const auto& node : doc->outline) add(nullptr, node);
    if (Outline->topLevelItemCount() > 0 && Outline->topLevelItemCount() <= 2)
        Outline->expandToDepth(0);
}
