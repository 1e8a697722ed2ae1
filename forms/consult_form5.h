#pragma once

#include <memory>

#include "forms/single_form5.h"

class DataGrid;
class QPrinter;

// The template of consultation screens: the search, details, print and chart buttons after the
// close button, and the re-ordering of a grid by a click on a column title.
//
// A grid's statement keeps two marker lines: "/* Clausula WHERE */", behind which search
// conditions go, and "/* Clausula ORDER BY */", followed only by the ordering clause.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    static constexpr const char* kWhereMarker = "/* Clausula WHERE */";
    static constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";

    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QWidget* ToolButton1 = nullptr;  // divider
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;  // hidden
    // The printer that descendants' print dialog (PrintDialog1) sets up.
    QPrinter& printer();

    // Takes the focus from every control; a descendant's override calls it first, then searches.
    virtual void B_LocalizaClick(QObject* Sender);
    // Orders the rows of `Grid`'s query by the field of `Column`, ascending, and opens it again.
    // A descendant binds it to its grid's title clicks (bindTitleClicks).
    void CliqueTitulo(DataGrid* Grid, int Column);
    void bindTitleClicks(DataGrid* Grid);

private:
    std::unique_ptr<QPrinter> printer_;
};
