// ctb-host render --xlsx over the income statement's fixture: one workbook per combination, a
// sheet per dataset, amounts as numbers, and the figures a spreadsheet program reads from it
// equal to those of the printed text output of the same combination.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "../forms/libreoffice_csv.h"
#include "../forms/xlsx_reader.h"
#include "ctb_host_render.h"

namespace {

using namespace ctb_host_render;

// The printed lines, each split into its items.
std::vector<QStringList> textLines(const QString& path) {
    QFile file(path);
    std::vector<QStringList> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        lines.push_back(line.split('\t'));
    return lines;
}

// A figure as the text output prints it (C locale, group separators).
QString printed(double value, int decimals) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', decimals);
}

bool isFigure(const QString& item) {
    static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    return figure.match(item).hasMatch();
}

// A sheet read as rows of cells: the header row's names give the columns.
class Sheet {
public:
    explicit Sheet(std::vector<QStringList> rows) : rows_(std::move(rows)) {}
    int rowCount() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }
    QString cell(int row, const QString& column) const {
        const int c = rows_.at(0).indexOf(column);
        const QStringList& r = rows_.at(static_cast<std::size_t>(row) + 1);
        return c < 0 || c >= r.size() ? QStringLiteral("<no %1>").arg(column) : r[c];
    }

private:
    std::vector<QStringList> rows_;
};

class CtbHostRenderXlsx : public RenderTest {
protected:
    QStringList combination(const char* format, const QString& file) const {
        return {"CTB003", "--db", db, "--company", "1", "--date", "2024-03-15", format, file};
    }
};

TEST_F(CtbHostRenderXlsx, SheetPerDatasetAmountsAsNumbers) {
    const Outcome run = render(combination("--xlsx", out.filePath("s.xlsx")));
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    XlsxReader x(out.filePath("s.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.sheetNames(),
              (QStringList{"Demonstrativo", "Lucro Liquido", "Familia e Grupo", "Despesas"}));
    // Every figure of the statement row and of the net profit is a number cell.
    for (int sheet : {0, 1}) {
        const auto cells = x.cells(sheet);
        int numbers = 0;
        static const QRegularExpression secondRow(QStringLiteral("^[A-Z]+2$"));
        for (const auto& [ref, cell] : cells) {
            if (!secondRow.match(ref).hasMatch()) continue;  // the header, or no cell of row 2
            EXPECT_EQ(cell.type, "") << ref.toStdString() << " " << cell.value.toStdString();
            ++numbers;
        }
        EXPECT_EQ(numbers, sheet == 0 ? 18 : 3);
    }
    // The expense list: amounts numbers, the account's name a text.
    const auto expenses = x.cells(3);
    EXPECT_EQ(expenses.at("B1").value, "CONTA_CONTABIL");
    EXPECT_EQ(expenses.at("B2").type, "inlineStr");
    EXPECT_EQ(expenses.at("B2").value, "ALUGUEL");
    EXPECT_EQ(expenses.at("F1").value, "DEBITO");
    for (const char* amount : {"F2", "G2", "H2", "I2"})
        EXPECT_EQ(expenses.at(amount).type, "") << amount;
    EXPECT_EQ(expenses.at("F2").value.toDouble(), 390);
    EXPECT_EQ(expenses.at("G2").value.toDouble(), -390);
    EXPECT_EQ(expenses.count("E2"), 0u);  // no credit: an empty cell, not 0
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.xlsx"});
}

// The workbook opened by LibreOffice without a window gives the figures the text output
// prints for the same combination.
TEST_F(CtbHostRenderXlsx, LibreOfficeReadsTheFiguresOfTheTextOutput) {
    ASSERT_TRUE(hasLibreOffice())
        << "LibreOffice is missing: scripts/setup installs libreoffice-calc-nogui";
    ASSERT_EQ(render(combination("--txt", out.filePath("s.txt"))).status, 0);
    ASSERT_EQ(render(combination("--xlsx", out.filePath("s.xlsx"))).status, 0);
    const std::vector<QStringList> text = textLines(out.filePath("s.txt"));
    QTemporaryDir work;
    auto sheets = libreOfficeSheets(out.filePath("s.xlsx"), work.path());
    ASSERT_EQ(sheets.size(), 4u);
    const Sheet statement(sheets["Demonstrativo"]), net(sheets["Lucro Liquido"]),
        families(sheets["Familia e Grupo"]), expenses(sheets["Despesas"]);
    ASSERT_EQ(statement.rowCount(), 1);
    ASSERT_EQ(net.rowCount(), 1);

    // The statement block: each caption is followed by its figure.
    auto figureAfter = [&](const QString& caption) -> QString {
        for (const QStringList& line : text)
            for (qsizetype i = 0; i + 1 < line.size(); ++i)
                if (line[i] == caption) return line[i + 1];
        return QStringLiteral("<no %1>").arg(caption);
    };
    const struct {
        const char* caption;
        const Sheet* sheet;
        const char* column;
    } figures[] = {
        {"Receitas de Vendas", &statement, "RECEITAS_VENDAS"},
        {"Devoluções", &statement, "DEVOLUCAO_VENDAS"},
        {"RECEITA LIQUIDA", &statement, "RECEITA_LIQUIDA"},
        {"(+) Estoque Inicial", &statement, "ESTOQUE_INICIAL"},
        {"(+) Compras", &statement, "COMPRAS"},
        {"(-) Devoluções Compras", &statement, "DEVOLUCAO_COMPRAS"},
        {"(-) Estoque Final", &statement, "ESTOQUE_FINAL"},
        {"CMV", &statement, "CMV"},
        {"LUCRO BRUTO", &statement, "LUCRO_BRUTO"},
        {"Descontos Concedidos a Clientes", &statement, "DESCONTOS_CONCEDIDOS"},
        {"Juros Cobrados de Clientes", &statement, "JUROS_COBRADOS"},
        {"Abatimentos Concedidos ", &statement, "ABATIMENTO_CONCEDIDO"},
        {"Abatimentos Acordo Comercial", &statement, "ABATIMENTO_ACORDO"},
        {"Baixas de Títulos", &statement, "BAIXA_CANCELAMENTO"},
        {"Descontos Obtidos de Fornecedores", &statement, "DESCONTOS_OBTIDOS"},
        {"Juros Pagos a Fornecedores", &statement, "JUROS_PAGOS"},
        {"Receitas Diversas", &statement, "RECEITAS_DIVERSAS"},
        {"LUCRO BRUTO ATUALIZADO", &statement, "LUCRO_BRUTO_ATUALIZADO"},
        {"LUCRO LIQUIDO", &net, "LUCRO_LIQUIDO"},
        {"% sobre Faturamento", &net, "PERC_SOBRE_FATURAMENTO"},
        {"TOTAL DESPESAS", &expenses, "VALOR_TOTAL"},
    };
    for (const auto& f : figures) {
        const QString cell = f.sheet->cell(0, f.column);
        bool isNumber = false;
        const double value = cell.toDouble(&isNumber);
        EXPECT_TRUE(isNumber) << f.column << ": " << cell.toStdString();
        EXPECT_EQ(printed(value, 2), figureAfter(QString::fromUtf8(f.caption)))
            << f.caption << " / " << f.column;
    }

    // The lists: on the line of each row's name, the figures printed after it are the row's
    // non-zero amounts, in the order of the columns (quantities whole, weights with 3 decimals,
    // values with 2), each printed as the layout prints it.
    auto figuresAfter = [&](const QString& name) {
        QStringList out;
        for (const QStringList& line : text) {
            const qsizetype at = line.indexOf(name);
            if (at < 0) continue;
            for (qsizetype i = at + 1; i < line.size(); ++i)
                if (isFigure(line[i])) out << line[i];
            return out;
        }
        return QStringList{QStringLiteral("<no line %1>").arg(name)};
    };
    auto nonZero = [](const Sheet& sheet, int row,
                      const std::vector<std::pair<const char*, int>>& columns) {
        QStringList out;
        for (const auto& [column, decimals] : columns) {
            const double v = sheet.cell(row, column).toDouble();
            if (v != 0) out << printed(v, decimals);
        }
        return out;
    };
    ASSERT_EQ(families.rowCount(), 4);
    for (int r = 0; r < families.rowCount(); ++r) {
        const QString name = families.cell(r, "NOME_GRUPO");
        EXPECT_EQ(figuresAfter(name), nonZero(families, r,
                                              {{"QUANTIDADE_ESTOQUE_INICIAL", 0},
                                               {"PESO_ESTOQUE_INICIAL", 3},
                                               {"VALOR_ESTOQUE_INICIAL", 2},
                                               {"COMPRA_QUANTIDADE", 0},
                                               {"COMPRA_PESO", 3},
                                               {"COMPRA_VALOR", 2},
                                               {"VENDA_QUANTIDADE", 0},
                                               {"VENDA_PESO", 3},
                                               {"VENDA_VALOR", 2},
                                               {"QUANTIDADE_ESTOQUE_FINAL", 0},
                                               {"PESO_ESTOQUE_FINAL", 3},
                                               {"VALOR_ESTOQUE_FINAL", 2}}))
            << name.toStdString();
    }
    ASSERT_EQ(expenses.rowCount(), 4);
    for (int r = 0; r < expenses.rowCount(); ++r) {
        const QString account = expenses.cell(r, "CONTA_CONTABIL");
        EXPECT_EQ(
            figuresAfter(account),
            nonZero(expenses, r, {{"CREDITO", 2}, {"DEBITO", 2}, {"SALDO", 2}, {"PERCENTUAL", 3}}))
            << account.toStdString();
    }
}

TEST_F(CtbHostRenderXlsx, OneWorkbookPerCombinationNoneWithoutData) {
    // Company 2 has no statement data in January: exit status 3, no workbook for it.
    const Outcome run =
        render({"CTB003", "--db", db, "--company", "1,2", "--date", "2024-01-31,2024-03-15",
                "--xlsx", out.filePath("pack/{report}-{company}-{date}.xlsx")});
    EXPECT_EQ(run.status, 3) << run.errors.toStdString();
    EXPECT_EQ(QDir(out.filePath("pack")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"CTB003-1-2024-01-31.xlsx", "CTB003-1-2024-03-15.xlsx",
                           "CTB003-2-2024-03-15.xlsx"}));
    for (const QString& file : QDir(out.filePath("pack")).entryList(QDir::Files)) {
        XlsxReader x(out.filePath("pack/" + file));
        EXPECT_TRUE(x.ok()) << file.toStdString();
        EXPECT_EQ(x.sheetNames().size(), 4) << file.toStdString();
    }
}

}  // namespace
