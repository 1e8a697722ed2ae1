/*
 * Builds and runs the multi-select report search dialog. The caller fills parametrosPesquisa, and
 * Open copies it, resets it on every exit and calls run. run wraps the statement as a derived
 * table, finds the situation column and, in multi-select mode, the SEL tick column, then sizes the
 * grid columns and presets the filter combos. Each search may add a condition on the situation
 * column and, except for the first search at show time, accepts a sole row. CellDelegate paints
 * rows in the colours cxGrid1DBTableView1CustomDrawCell gives and draws and toggles the ticks.
 * resultList turns the accepted row or the ticked rows into strings.
 */
#include "search/pesquisa_global5_report.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/exception_guard.h"
#include "base/user_interaction.h"
#include "host/module_registry.h"
#include "search/query_table_model.h"
#include "search/statement_text.h"

// Held as a QPointer, so it reads null once the dialog object has been destroyed.
QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

namespace {

const host::Registration registration([] {
    search::registerLongLived(host::LongLivedDialog::PesquisaGlobal5Report,
                              F_PesquisaGlobal5Report);
});

// Background of selected rows, whose text is drawn white.
const QColor kSelectedRow(10, 36, 106);

// Draws each cell in the colours the dialog gives its row; the tick column as a check box in the
// middle of the cell, turned by a click anywhere in the cell or by the space bar.
class CellDelegate : public QStyledItemDelegate {
public:
    // The dialog is the delegate's QObject parent, so the delegate is deleted along with the
    // dialog.
    explicit CellDelegate(TF_PesquisaGlobal5Report* dialog)
        : QStyledItemDelegate(dialog), dialog_(dialog) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Columns other than the tick column paint normally, in the colours initStyleOption sets.
        if (index.column() != dialog_->selColumn()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The background is filled here because only the indicator is drawn in this cell, with no
        // text.
        painter->fillRect(opt.rect, opt.backgroundBrush);
        QStyleOptionButton box;
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opt.widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, opt.widget);
        // Centres the indicator. With a cell centre x of 30 and a 13-pixel indicator, the box
        // starts at 30 - 6 = 24.
        box.rect = QRect(opt.rect.center().x() - w / 2, opt.rect.center().y() - h / 2, w, h);
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The selected state decides the colours, and Highlight is overwritten so that selected
        // rows use kSelectedRow rather than the style's highlight colour.
        const bool selected = option->state & QStyle::State_Selected;
        const auto colors = dialog_->cxGrid1DBTableView1CustomDrawCell(index.row(), selected);
        option->backgroundBrush = colors.background;
        option->palette.setColor(QPalette::Text, colors.text);
        option->palette.setColor(QPalette::HighlightedText, colors.text);
        option->palette.setColor(QPalette::Highlight, colors.background);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // Only the tick column handles clicks and keys here.
        if (index.column() != dialog_->selColumn())
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release toggles only when it is the left button and ends inside the cell, so
            // dragging out of the cell cancels the toggle.
            toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->pos());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Space and Select toggle the current cell's tick from the keyboard.
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        } else if (event->type() == QEvent::MouseButtonPress) {
            return false;  // the grid makes the row current
        }
        if (!toggle) return false;
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The tick flips through the model's CheckStateRole, and the return value of setData tells
        // the view whether the event was handled.
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    TF_PesquisaGlobal5Report* dialog_;
};

enum class Glyph { All, None, Invert };

// The pictures of the tick buttons: a ticked box, an empty box, a ticked and an empty box.
QIcon tickIcon(Glyph glyph) {
    QPixmap pix(20, 20);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws a white square with a dark border and, when ticked, a green check spanning from 20% to
    // 85% of the square's width.
    auto box = [&](QRectF r, bool ticked) {
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(r);
        if (ticked) {
            p.setPen(QPen(QColor(0, 110, 0), 2));
            p.drawPolyline(
                QPolygonF{QPointF(r.left() + r.width() * 0.2, r.center().y()),
                          QPointF(r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.2),
                          QPointF(r.right() - r.width() * 0.15, r.top() + r.height() * 0.2)});
        }
    };
    switch (glyph) {
        case Glyph::All:
            box(QRectF(3, 3, 14, 14), true);
            break;
        case Glyph::None:
            box(QRectF(3, 3, 14, 14), false);
            break;
        case Glyph::Invert:
            // The ticked box is drawn first, so the empty box, offset by 7 pixels, covers its
            // lower-right corner.
            box(QRectF(1, 1, 11, 11), true);
            box(QRectF(8, 8, 11, 11), false);
            break;
    }
    return QIcon(pix);
}

QToolButton* pictureButton(QWidget* parent, const char* name, Glyph glyph) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(28, 27);
    b->setIcon(tickIcon(glyph));
    b->setIconSize(QSize(20, 20));
    // With NoFocus, clicking these buttons leaves keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QFrame* plainPanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

// Resets the request when Open ends, however it ends (unless the dialog itself is gone).
struct ResetsRequest {
    QPointer<TF_PesquisaGlobal5Report> dialog;
    // The QPointer turns null if the dialog is destroyed during Open, so no call reaches a deleted
    // object.
    ~ResetsRequest() {
        if (dialog) dialog->LimparParametros();
    }
};

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : search::PredicateSearchDialog(parent, QStringLiteral("F_PesquisaGlobal5Report"),
                                    FirstMatch::Iniciado) {
    resize(526, 380);
    QVBoxLayout* root = buildToolBar(65);
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), 65);
    B_Localiza->setEnabled(false);

    buildFilterControls(false);
    Panel1->setFixedHeight(57);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(4, 1, 4, 1);
    panel->setSpacing(4);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    Panel5 = plainPanel(Panel1, "Panel5");
    Panel5->setFixedHeight(30);
    auto* boxes = new QHBoxLayout(Panel5);
    boxes->setContentsMargins(0, 2, 0, 2);
    ComboBox1->setParent(Panel5);
    ComboBox2->setParent(Panel5);
    Word_Search->setParent(Panel5);
    boxes->addWidget(ComboBox1);
    boxes->addWidget(ComboBox2);
    boxes->addWidget(Word_Search, 1);
    pnlAtivo = plainPanel(Panel1, "pnlAtivo");
    pnlAtivo->setFixedHeight(22);
    auto* states = new QHBoxLayout(pnlAtivo);
    states->setContentsMargins(2, 0, 0, 0);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    states->addWidget(chkAtivos);
    states->addWidget(chkInativos);
    states->addStretch();
    left->addWidget(Panel5);
    left->addWidget(pnlAtivo);
    left->addStretch();
    panel->addLayout(left, 1);
    Panel3 = plainPanel(Panel1, "Panel3");
    auto* cases = new QVBoxLayout(Panel3);
    cases->setContentsMargins(0, 0, 0, 0);
    cases->setSpacing(0);
    for (QRadioButton* b : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) {
        b->setParent(Panel3);
        cases->addWidget(b);
    }
    panel->addWidget(Panel3);
    root->addWidget(Panel1);

    cxGrid1 = buildGrid(QStringLiteral("cxGrid1"));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setItemDelegate(new CellDelegate(this));
    cxGrid1->horizontalHeader()->setSectionsClickable(false);  // no re-sort: ticks would be lost
    root->addWidget(cxGrid1, 1);

    pnlMultiplasSelecao = plainPanel(this, "pnlMultiplasSelecao");
    pnlMultiplasSelecao->setFixedHeight(29);
    auto* ticks = new QHBoxLayout(pnlMultiplasSelecao);
    ticks->setContentsMargins(2, 1, 2, 1);
    ticks->setSpacing(2);
    b_SelecionarTodos = pictureButton(pnlMultiplasSelecao, "b_SelecionarTodos", Glyph::All);
    b_DesmarcarTodos = pictureButton(pnlMultiplasSelecao, "b_DesmarcarTodos", Glyph::None);
    b_InverterSelecao = pictureButton(pnlMultiplasSelecao, "b_InverterSelecao", Glyph::Invert);
    ticks->addWidget(b_SelecionarTodos);
    ticks->addWidget(b_DesmarcarTodos);
    ticks->addWidget(b_InverterSelecao);
    ticks->addStretch();
    root->addWidget(pnlMultiplasSelecao);

    buildMenus([this] { B_LocalizaClick(); }, Word_Search);

    connect(B_Localiza, &QToolButton::clicked, this,
            [this] { guarded([this] { B_LocalizaClick(); }); });
    connect(chkAtivos, &QCheckBox::clicked, this,
            [this] { guarded([this] { B_LocalizaClick(); }); });
    connect(chkInativos, &QCheckBox::clicked, this,
            [this] { guarded([this] { B_LocalizaClick(); }); });
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this] { guarded([this] { Word_SearchChange(); }); });
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            [this] { guarded([this] { b_SelecionarTodosClick(); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            [this] { guarded([this] { b_DesmarcarTodosClick(); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            [this] { guarded([this] { b_InverterSelecaoClick(); }); });

    retranslateUi();
    watchKeys();
}

void TF_PesquisaGlobal5Report::retranslateUi() {
    retranslateToolBar();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    retranslateFilter();
}

// Every request field goes back to its default-constructed value.
void TF_PesquisaGlobal5Report::LimparParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    // run works on this copy, while the member itself is reset when resets goes out of scope after
    // run returns or throws.
    const TParametrosPesquisa request = parametrosPesquisa;
    ResetsRequest resets{this};
    requireHidden();
    try {
        return run(request);
    } catch (...) {
        // The caller gets nothing, as for a cancel; the user sees why.
        base::ExceptionGuard::handle(std::current_exception());
        return std::nullopt;
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::run(const TParametrosPesquisa& request) {
    // Lives for the whole of run, so its destructor runs on every exit, including exceptions
    // passed up to Open.
    ClosesQuery closes(*this);
    // The tick and situation columns are cleared at the start of each run, so nothing from a
    // previous request carries over.
    multi_ = request.utilizaMultiplasSelecao;
    selColumn_ = -1;
    activeColumn_ = -1;
    model()->setCheckColumn(-1);
    pnlMultiplasSelecao->setVisible(multi_);

    std::string activeName = search::trimmed(request.nomeCampoAtivo.toStdString());
    // When no column is named, a statement containing ATIVO in any case, such as "ativo" or
    // "INATIVO", falls back to a column named ATIVO. requireColumn must then find that column, or
    // run throws.
    if (activeName.empty() && request.Sql.toUpper().contains(QLatin1String("ATIVO")))
        activeName = "ATIVO";
    pnlAtivo->setVisible(!activeName.empty());

    // MontarSQLBase.
    openWith(wrapped("SELECT T.*  FROM (", request.Sql, ") T "));
    // This dialog always shows its search panel, whatever the request.
    showSearchPanel(B_Localiza, true);

    // The caller's names are columns of the statement, or the request fails here.
    if (!activeName.empty()) {
        // The field's own spelling is kept in activeName_ for the condition that B_LocalizaClick
        // builds.
        activeColumn_ = requireColumn(activeName, "A coluna de situação");
        activeName_ = Query.field(activeColumn_).fieldName();
    }
    if (multi_) {
        // Multi-select needs a SEL column; requireColumn throws without one.
        selColumn_ = requireColumn("SEL", "A coluna de marcação");
        // The limit is the number of columns after SEL. With SEL at index 1 of 5 columns it is 3,
        // and resultList reads column selColumn_ + ResultField, so ResultField 2 reads column 3.
        requirePosition(request.ResultField, Query.fieldCount() - selColumn_ - 1,
                        "A coluna de resultado");
        model()->setCheckColumn(selColumn_);
        // The tick column shows no title.
        model()->setCheckCaption(QString());
    }
    // Called now that activeColumn_ is known, so the situation column is hidden.
    QueryAfterOpen();

    std::vector<int> skip;
    if (activeColumn_ >= 0) skip.push_back(activeColumn_);
    // More than three columns (SEL counted): each as wide as its content; else they share the
    // width.
    const int shown = Query.fieldCount() - static_cast<int>(skip.size());
    QHeaderView* titles = cxGrid1->horizontalHeader();
    // Counts exclude the situation column but include SEL. Five fields with a situation column
    // give 4 shown, so columns take their content width with a 50-pixel minimum; four such fields
    // give 3, so the columns stretch.
    if (shown > 3) {
        titles->setSectionResizeMode(QHeaderView::Interactive);
        titles->setStretchLastSection(false);
        cxGrid1->resizeColumnsToContents();
        for (int c = 0; c < Query.fieldCount(); ++c)
            if (c != selColumn_ && cxGrid1->columnWidth(c) < 50) cxGrid1->setColumnWidth(c, 50);
    } else {
        titles->setSectionResizeMode(QHeaderView::Stretch);
    }
    // The tick column keeps a fixed 41-pixel width and is left out of the column combo.
    if (selColumn_ >= 0) {
        titles->setSectionResizeMode(selColumn_, QHeaderView::Fixed);
        cxGrid1->setColumnWidth(selColumn_, 41);
        skip.push_back(selColumn_);
    }
    // skip lists the columns the combo omits: the situation column and the tick column.
    fillColumns(skip);
    selectPosition(ComboBox1, request.DefaultField);
    selectPosition(ComboBox2, request.DefaultOperator);
    // Tag 1 records that this dialog searches by word.
    Tag = 1;

    if (!runAccepted()) return std::nullopt;
    return resultList(request);
}

// Covers every model column, hidden situation and SEL columns included.
QStringList TF_PesquisaGlobal5Report::rowTexts(int row) const {
    QStringList out;
    for (int c = 0; c < model()->columnCount(); ++c) out << model()->text(row, c);
    return out;
}

QStringList TF_PesquisaGlobal5Report::resultList(const TParametrosPesquisa& request) {
    if (!multi_) {
        // With no columns an empty list is returned, which the caller can tell apart from nullopt
        // for a cancel.
        if (model()->columnCount() == 0) return {};
        return rowTexts(currentRow());
    }
    WaitCursor wait;
    // When fetchUpTo(2) reports a single row, that row's full texts are returned without checking
    // its tick.
    if (model()->fetchUpTo(2) == 1) return rowTexts(0);
    // Ticks can only be on rows read; the rest are read for the ticks the statement itself set.
    model()->fetchAll();
    QStringList out;
    // ResultField counts from the column after SEL.
    const int column = selColumn_ + request.ResultField;
    for (int row = 0; row < model()->rowCount(); ++row)
        if (model()->isTicked(row)) out << model()->text(row, column);
    return out;
}

void TF_PesquisaGlobal5Report::QueryAfterOpen() {
    // Only the situation column is hidden; ROWID gets no special handling in this dialog.
    for (int c = 0; c < Query.fieldCount(); ++c) cxGrid1->setColumnHidden(c, c == activeColumn_);
}

void TF_PesquisaGlobal5Report::FormShow() {
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Each show resets the boxes to active rows only.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The first search: a single row found here is shown, not taken.
    showing_ = true;
    // Clears showing_ when FormShow leaves, even by an exception from the search.
    struct Shown {
        bool& flag;
        ~Shown() { flag = false; }
    } shown{showing_};
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // Applies only with a situation column: when both boxes are unticked, the search stops with a
    // message.
    if (activeFilter() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        base::UserInteraction::current().message(
            this, base::UserInteraction::MessageKind::Information,
            base::UserInteraction::caption(base::UserInteraction::MessageKind::Information),
            tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
            static_cast<int>(base::UserInteraction::Button::Ok));
        return;
    }
    std::string extra;
    // Exactly one box ticked adds a condition: Ativos gives column = 1 and Inativos gives column =
    // 0. With both ticked nothing is added, so both situations are listed.
    if (activeFilter() && chkAtivos->isChecked() != chkInativos->isChecked()) {
        extra = " AND " + search::quoteIdentifier(activeName_) +
                (chkAtivos->isChecked() ? " = 1 " : " = 0 ");
    }
    searchWithFilter(extra);
    // The first search shows what it finds, a single row included.
    if (!showing_) acceptSoleRow();
}

void TF_PesquisaGlobal5Report::Localizar1Click() {
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal5Report::tickAll(search::QueryTableModel::TickAction action) {
    // Does nothing without a tick column or when there are no rows.
    if (selColumn_ < 0 || model()->rowCount() == 0) return;
    WaitCursor wait;
    // Restored after ticking, so the grid's current cell stays where the user left it.
    const QModelIndex current = cxGrid1->currentIndex();
    // Every row of the result, not only those the grid has shown so far.
    model()->fetchAll();
    model()->tickAll(action);
    if (current.isValid()) cxGrid1->setCurrentIndex(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    tickAll(search::QueryTableModel::TickAction::Set);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    tickAll(search::QueryTableModel::TickAction::Clear);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    tickAll(search::QueryTableModel::TickAction::Invert);
}

void TF_PesquisaGlobal5Report::gridDoubleClick() {
    if (model()->rowCount() == 0) return;
    // In multi-select mode the double-clicked row is ticked before OK, so it is in the result even
    // if it was unticked.
    if (multi_ && currentRow() >= 0) model()->setTicked(currentRow(), true);
    B_OK->click();
}

TF_PesquisaGlobal5Report::CellColors TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(
    int row, bool selected) const {
    // Selected rows are drawn in white on dark blue.
    if (selected) return {Qt::white, kSelectedRow};
    // When a situation column is in use, rows whose situation text is anything but "1", such as
    // "0" or empty, are drawn red; all others are black, and unselected rows sit on white.
    const bool inactive = activeFilter() && model()->text(row, activeColumn_) != QLatin1String("1");
    return {inactive ? Qt::red : Qt::black, Qt::white};
}
