/*
 * Base of the search dialogs. It builds the shared tool bar, grid and grid menu, owns Query and
 * the QueryTableModel that shows it, and runs user handlers through base::ExceptionGuard.
 * Subclasses build their controls with these helpers, then call watchKeys once every control
 * exists, because only the widgets existing then get the event filter. A key press is matched
 * against the menu registered for the widget it reached, then for its parents, so the nearest
 * menu's shortcut wins. Query changes go through openWith, reopen or closeQuery inside a
 * QueryTableModel::Change. The first two then fetch the first rows and call QueryAfterOpen and
 * fitColumns.
 */
#include "search/search_dialog.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/exception_guard.h"
#include "forms/window_look.h"
#include "search/query_table_model.h"

namespace search {

SearchDialog::SearchDialog(QWidget* parent, const QString& objectName) : QDialog(parent) {
    setObjectName(objectName);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The model's parent is the dialog, and it reads the member Query.
    model_ = new QueryTableModel(Query, this);
}

SearchDialog::~SearchDialog() {
    // The grid must stop reading before the query goes.
    if (grid_) grid_->setModel(nullptr);
    Query.close();
}

void SearchDialog::guarded(const std::function<void()>& handler) {
    base::ExceptionGuard::run(handler);
}

int SearchDialog::currentRow() const {
    if (!grid_ || !grid_->currentIndex().isValid()) return -1;
    return grid_->currentIndex().row();
}

QToolButton* SearchDialog::toolButton(const QString& name, int width) {
    auto* b = new QToolButton(Panel_ToolBar);
    b->setObjectName(name);
    b->setAutoRaise(true);
    // The buttons never take focus, so key presses keep reaching the focused control whose menus
    // dispatchShortcut searches.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(width, 26);
    forms::setNavyCaption(b);
    return b;
}

// Returns the window's column so the subclass can add its own parts under the tool bar.
QVBoxLayout* SearchDialog::buildToolBar(int buttonWidth) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette pal = Panel_ToolBar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(pal);
    auto* column = new QVBoxLayout(Panel_ToolBar);
    column->setContentsMargins(0, 5, 0, 0);
    column->setSpacing(0);
    toolBarLayout_ = new QHBoxLayout;
    toolBarLayout_->setContentsMargins(1, 0, 1, 0);
    toolBarLayout_->setSpacing(1);
    column->addLayout(toolBarLayout_);
    column->addStretch();
    auto* line = new QFrame(Panel_ToolBar);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);

    B_OK = toolButton(QStringLiteral("B_OK"), buttonWidth);
    B_Cancela = toolButton(QStringLiteral("B_Cancela"), buttonWidth);
    toolBarLayout_->addWidget(B_OK);
    toolBarLayout_->addWidget(B_Cancela);
    auto* divider = new QFrame(Panel_ToolBar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedWidth(8);
    toolBarLayout_->addWidget(divider);
    B_Tabela = toolButton(QStringLiteral("B_Tabela"), buttonWidth);
    B_Tabela->hide();
    toolBarLayout_->addWidget(B_Tabela);
    toolBarLayout_->addStretch();
    // Clicks reach B_OKClick and B_CancelaClick only through the guard.
    connect(B_OK, &QToolButton::clicked, this, [this] { guarded([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this,
            [this] { guarded([this] { B_CancelaClick(); }); });
    root->addWidget(Panel_ToolBar);
    return root;
}

QToolButton* SearchDialog::addToolButton(const QString& name, int width) {
    QToolButton* b = toolButton(name, width);
    // Each added button goes just before the hidden B_Tabela, after the divider, so buttons appear
    // in the order they are added. buildToolBar must run first.
    toolBarLayout_->insertWidget(toolBarLayout_->indexOf(B_Tabela), b);
    return b;
}

// buildToolBar and buildGridMenu must both have run, since this sets captions on their buttons and
// actions.
void SearchDialog::retranslateToolBar() {
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
}

QTableView* SearchDialog::buildGrid(const QString& name) {
    grid_ = new QTableView(this);
    grid_->setObjectName(name);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setTabKeyNavigation(true);
    grid_->setWordWrap(false);
    grid_->setAlternatingRowColors(false);
    QHeaderView* top = grid_->horizontalHeader();
    top->setSectionsClickable(true);
    top->setHighlightSections(true);
    top->setSectionResizeMode(QHeaderView::Interactive);
    QFont bold = top->font();
    bold.setBold(true);
    top->setFont(bold);
    // Fixed row heights: the grid never measures the rows it has not read.
    QHeaderView* side = grid_->verticalHeader();
    side->setSectionResizeMode(QHeaderView::Fixed);
    // One font line plus 4 pixels per row.
    side->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    side->setFixedWidth(12);
    return grid_;
}

// Each shortcut is set here but dispatched by dispatchShortcut. OK1 and Cancela1 click the tool
// buttons, so they reach the same guarded handlers.
void SearchDialog::buildGridMenu(const std::function<void()>& search) {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QString());
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(Qt::Key_Return);
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(Qt::Key_Escape);
    connect(Pesquisar1, &QAction::triggered, this, [search] { guarded(search); });
    connect(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connect(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
}

void SearchDialog::setPopupMenu(QWidget* widget, QMenu* menu) {
    // The shortcuts are dispatched here, not by Qt's shortcut map, so that the nearest menu wins.
    for (QAction* a : menu->actions()) a->setShortcutContext(Qt::WidgetShortcut);
    // One menu per widget; a second call for the same widget replaces the first menu.
    menus_[widget] = menu;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& pos) { showMenu(widget, pos); });
}

void SearchDialog::showMenu(QWidget* widget, const QPoint& pos) {
    if (QMenu* menu = menus_.value(widget)) {
        QWidget* at = widget;
        // For scroll areas such as the grid, the requested position is relative to the viewport,
        // so it is mapped from there.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(widget)) at = view->viewport();
        menu->popup(at->mapToGlobal(pos));
    }
}

void SearchDialog::watchKeys() {
    installEventFilter(this);
    // Only widgets that exist now are watched; controls created later get no shortcuts and no grid
    // double click.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool SearchDialog::isGridArea(QObject* watched) const {
    return grid_ && watched == grid_->viewport();
}

void SearchDialog::gridDoubleClick() { B_OK->click(); }

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && isGridArea(watched)) {
        guarded([this] { gridDoubleClick(); });
        // The double click is consumed, so the view itself never sees it.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Only keys for this dialog or its descendants are dispatched. Open menus are left out so
        // their own keys still work.
        if (w && (w == this || isAncestorOf(w)) && !qobject_cast<QMenu*>(w))
            if (dispatchShortcut(w, static_cast<QKeyEvent*>(event))) return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool SearchDialog::dispatchShortcut(QWidget* from, QKeyEvent* key) {
    int code = key->key();
    if (code == Qt::Key_Enter) code = Qt::Key_Return;  // both Enter keys are one shortcut
    const QKeySequence pressed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(code)));
    // Walks from the widget up through its parents. A menu with no matching enabled action does
    // not stop the search; the walk ends at the dialog or at any separate window.
    for (QWidget* w = from; w; w = w->parentWidget()) {
        if (QMenu* menu = menus_.value(w)) {
            for (QAction* a : menu->actions()) {
                if (!a->isSeparator() && a->isEnabled() && a->shortcut() == pressed) {
                    a->trigger();
                    return true;
                }
            }
        }
        if (w == this || w->isWindow()) break;
    }
    return false;
}

void SearchDialog::openWith(const std::vector<std::string>& lines,
                            const std::function<void()>& bind) {
    {
        QueryTableModel::Change change(*model_);
        // Parameters keep their values through the new lines, as through a change of the text.
        std::vector<std::pair<std::string, engine::Value>> kept;
        // Parameter values are saved before the text changes, because clearing and adding lines
        // may rebuild the parameters.
        for (int i = 0; i < Query.paramCount(); ++i)
            kept.emplace_back(Query.param(i).name(), Query.param(i).value());
        Query.clearSql();
        for (const auto& line : lines) Query.addSql(line);
        for (const auto& [name, value] : kept)
            if (engine::Param* p = Query.findParam(name)) p->setValue(value);
        if (bind) bind();
        Query.open();
    }
    // Runs after the Change has ended, so the model already knows the new columns. A read failure
    // here is thrown to the caller, and QueryAfterOpen and fitColumns are then skipped.
    model_->fetchUpTo(QueryTableModel::kFirstRows);
    QueryAfterOpen();
    fitColumns();
}

void SearchDialog::fitColumns() {
    QStringList names;
    for (int c = 0; c < Query.fieldCount(); ++c)
        names << QString::fromStdString(Query.field(c).fieldName());
    // Same field names as last time: the widths the user set are kept.
    if (!grid_ || names == fittedFor_) return;
    fittedFor_ = names;
    constexpr int kWidest = 320;
    grid_->resizeColumnsToContents();
    for (int c = 0; c < names.size(); ++c)
        if (grid_->columnWidth(c) > kWidest) grid_->setColumnWidth(c, kWidest);
}

void SearchDialog::reopen() {
    {
        // Close and open again with the same lines and parameter values.
        QueryTableModel::Change change(*model_);
        Query.close();
        Query.open();
    }
    model_->fetchUpTo(QueryTableModel::kFirstRows);
    QueryAfterOpen();
    fitColumns();
}

void SearchDialog::closeQuery() {
    QueryTableModel::Change change(*model_);
    Query.close();
}

void SearchDialog::selectFirstRow() {
    if (!grid_) return;
    int column = 0;
    while (column < model_->columnCount() && grid_->isColumnHidden(column)) ++column;
    if (model_->rowCount() > 0 && column < model_->columnCount())
        grid_->setCurrentIndex(model_->index(0, column));
    else
        grid_->setCurrentIndex({});
}

void SearchDialog::requireHidden() const {
    if (isVisible()) throw std::logic_error("A pesquisa já está aberta.");
}

void SearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows the system makes itself, such as restoring a minimised window, do not run FormShow
    // again.
    if (!event->spontaneous()) guarded([this] { FormShow(); });
}

bool SearchDialog::runAccepted() {
    // Stays Rejected when runModal fails, so a dialog destroyed during the loop counts as not
    // accepted.
    int answer = QDialog::Rejected;
    return runModal(answer) && answer == QDialog::Accepted;
}

bool SearchDialog::runModal(int& result) {
    // The QPointer becomes null if the dialog is deleted during exec(); result is then left
    // untouched.
    QPointer<SearchDialog> alive(this);
    const int answer = exec();
    if (!alive) return false;
    result = answer;
    return true;
}

void SearchDialog::B_OKClick() { accept(); }

void SearchDialog::B_CancelaClick() { reject(); }

}  // namespace search
