/*
 * Builds the consultation template's toolbar after the inherited close button and re-orders a
 * grid's rows when a column title is clicked. The constructor places a divider and four buttons on
 * ToolBar1. Only the search button is connected here, through the exception guard. CliqueTitulo
 * rewrites the grid's query text around the marker lines and reopens it, and bindTitleClicks
 * routes a DataGrid's titleClicked signal into it. The printer is made on first use and lives as
 * long as the form.
 */
#include "forms/consult_form5.h"

#include <QPrinter>
#include <QToolButton>
#include <string>
#include <vector>

#include "base/exception_guard.h"
#include "engine/query.h"
#include "engine/text_rules.h"
#include "forms/data_grid.h"
#include "forms/query_model.h"
#include "forms/toolbar_parts.h"
#include "forms/wait_cursor.h"

using forms::WaitCursor;

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(tr("Fechar a janela"));

    // The buttons sit at fixed x positions, 65 pixels apart, starting after the divider at 66.
    ToolButton1 = ToolbarParts::divider(ToolBar1, "ToolButton1", 8);
    ToolButton1->move(66, 0);
    B_Localiza = ToolbarParts::speedButton(ToolBar1, "B_Localiza");
    B_Localiza->move(74, 0);
    B_Localiza->setText(tr("&Localizar"));
    // Kept with the button but not shown: this toolbar shows no hints.
    B_Localiza->setProperty("hint", tr("Localiza um registro"));
    b_detalhe = ToolbarParts::speedButton(ToolBar1, "b_detalhe");
    b_detalhe->move(139, 0);
    b_detalhe->setText(tr("&Detalhes"));
    b_detalhe->setToolTip(tr("Exibir detalhes do item selecionado"));
    b_imprime = ToolbarParts::speedButton(ToolBar1, "b_imprime");
    b_imprime->move(204, 0);
    b_imprime->setText(tr("&Imprime"));
    b_imprime->setToolTip(tr("Imprimir os dados da consulta"));
    b_grafico = ToolbarParts::speedButton(ToolBar1, "b_grafico");
    b_grafico->move(269, 0);
    b_grafico->setText(tr("&Gráfico"));
    b_grafico->setToolTip(tr("Exibir o gráfico da consulta"));
    b_grafico->setVisible(false);

    connect(B_Localiza, &QToolButton::clicked, this,
            [this] { base::ExceptionGuard::run([this] { B_LocalizaClick(B_Localiza); }); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

// Built at high resolution on the first call; every later call returns that same printer, so
// settings made in a print dialog carry over.
QPrinter& TF_Consult_Form5::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) {
    if (QWidget* active = focusWidget()) active->clearFocus();
}

void TF_Consult_Form5::bindTitleClicks(DataGrid* Grid) {
    connect(Grid, &DataGrid::titleClicked, this, [this, Grid](int column) {
        base::ExceptionGuard::run([this, Grid, column] { CliqueTitulo(Grid, column); });
    });
}

void TF_Consult_Form5::CliqueTitulo(DataGrid* Grid, int Column) {
    // The wait cursor stays for the whole method, including the reopening of the query.
    const WaitCursor wait;
    QueryModel* source = Grid ? Grid->dataSource() : nullptr;
    // A null grid, or a grid whose model is not a QueryModel, leaves the query untouched.
    if (!source) return;
    const std::string field = source->fieldName(Column);
    engine::Query& q = source->query();
    // The grid lets go of the old rows; it shows whatever the query holds afterwards, also when
    // the new statement fails to open.
    const QueryModel::Change change(*source);
    std::vector<std::string> lines = q.sql();
    std::size_t marker = 0;  // a marker on the first line counts as none
    // The last line holding the ORDER BY marker wins, and everything from it on is later dropped.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(kOrderByMarker) != std::string::npos) marker = i;
    if (marker != 0)
        lines.resize(marker);
    else
        lines.emplace_back(kWhereMarker);
    lines.emplace_back(kOrderByMarker);
    // Quoted: the server matches the name exactly as the field reports it.
    lines.push_back("ORDER BY " + engine::quoteIdentifier(field));
    // The lines are joined with newlines, with no newline at the end.
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    q.setSql(text);
    q.open();
}
