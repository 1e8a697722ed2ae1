// Opens one of the search dialogs over a suite database, as a caller would, for looking at it:
//   search_gallery DBFILE 1|2|3|4
// The login comes from the settings file beside the database. The dialog is driven a little
// (a word typed, a sort, ticks) so that its features show; it stays open until closed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <iostream>

#include "engine/database.h"
#include "search/pesquisa_global.h"
#include "search/pesquisa_global2.h"
#include "search/pesquisa_global5.h"
#include "search/pesquisa_global5_report.h"
#include "search/query_table_model.h"
#include "suite/settings_file.h"

namespace {

// Emits the header's sectionClicked signal directly, as a title click would, without sending a
// mouse event.
void clickTitle(QTableView* grid, int column) { grid->horizontalHeader()->sectionClicked(column); }

// Runs `script` once the dialog is up.
void whenShown(QDialog& d, std::function<void()> script) {
    // The timer is a child of the dialog, so it is deleted with it. It polls every 50 ms and runs
    // the script once the dialog is visible.
    auto* timer = new QTimer(&d);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, &d, script] {
        if (!d.isVisible()) return;
        timer->stop();
        script();
    });
    timer->start();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Usage and settings problems exit with 2; an exception thrown while opening a dialog exits
    // with 1.
    if (argc < 3) {
        std::cerr << "usage: search_gallery DBFILE 1|2|3|4\n";
        return 2;
    }
    const std::string file = argv[1];
    // atoi yields 0 for text that is not a number, which falls to the default case.
    const int which = std::atoi(argv[2]);
    // The login is read from a settings file found beside the database file; without one the
    // program stops before connecting.
    const auto settings = suite::readSettingsFor(file);
    if (!settings) {
        std::cerr << "no settings beside " << file << "\n";
        return 2;
    }
    // The dialogs' queries name the alias Data_Base, so this connection serves them. The database
    // file is given as the server name, and a missing user or password becomes an empty string.
    engine::Database db("Data_Base");
    db.setDriverName("ORACLE");
    engine::ParamList params;
    params.add("SERVER NAME", file);
    params.add("USER NAME", settings->valueOr("USER NAME", ""));
    params.add("PASSWORD", settings->valueOr("PASSWORD", ""));
    db.setParams(params);

    try {
        switch (which) {
            case 1: {
                TF_PesquisaGlobal d;
                // The statement holds the :WordSearch parameter. WordSearch = true makes the
                // dialog bind the typed word to it, and ResultField 1 returns the first column.
                d.Query.setSql(
                    "select codigo_cliente, razao_social, cnpj_cpf from tavro_fin.cliente "
                    "where upper(razao_social) like :WordSearch escape '\\'");
                d.WordSearch = true;
                d.ResultField = 1;
                // Types a word, searches, then sorts by the second column.
                whenShown(d, [&] {
                    d.Word_Search->setText("comercio");
                    d.B_Pesquisa->click();
                    clickTitle(d.DBGrid1, 1);
                });
                std::cout << "result: " << d.Open().asText() << "\n";
                break;
            }
            case 2: {
                TF_PesquisaGlobal2 d;
                whenShown(d, [&] {
                    d.ComboBox2->setCurrentIndex(d.ComboBox2->findData("Iniciado"));
                    d.Word_Search->setText("ferr");
                    d.B_Pesquisa->click();
                    clickTitle(d.DBGrid1, 1);
                });
                std::cout << "result: "
                          << d.Open(
                                  "select codigo_material, descricao, unidade_estoque, "
                                  "tipo_material from tavro_mat.material",
                                  1, 2, 1, pgWordSearch)
                                 .asText()
                          << "\n";
                break;
            }
            case 3: {
                TF_PesquisaGlobal5 d;
                // Only the text is set and no search is run, so the grid keeps the initial result.
                whenShown(d, [&] { d.Word_Search->setText("tavro"); });
                // As the ROWID test shows, ROWID counts as column 1, so ResultField 2 returns
                // CODIGO_EMPRESA. DefaultField 3 offers RAZAO_SOCIAL, and the order field "
                // RAZAO_SOCIAL " is accepted after trimming.
                std::cout << "result: "
                          << d.Open(
                                  "select rowid, codigo_empresa, razao_social, nome_fantasia, "
                                  "cnpj from tavro_fis.empresa",
                                  2, 3, 3, pgWordSearch, " RAZAO_SOCIAL ")
                                 .asText()
                          << "\n";
                break;
            }
            case 4: {
                TF_PesquisaGlobal5Report d;
                // The first selected column, sel, is a constant 0; multiple selection is on and
                // DefaultField is 3.
                d.parametrosPesquisa.Sql =
                    "select 0 sel, cc.sequencial_conta_corrente, cc.numero_conta, cc.nome, "
                    "cc.codigo_empresa, decode(cc.ativa, 'S', 1, 0) ativo "
                    "from tavro_fin.conta_corrente cc order by cc.sequencial_conta_corrente";
                d.parametrosPesquisa.utilizaMultiplasSelecao = true;
                d.parametrosPesquisa.DefaultField = 3;
                // Toggles the inactive-accounts box, ticks rows 0 and 2, and moves the current
                // cell to row 3.
                whenShown(d, [&] {
                    d.chkInativos->click();
                    d.model()->setTicked(0, true);
                    d.model()->setTicked(2, true);
                    d.cxGrid1->setCurrentIndex(d.model()->index(3, 1));
                });
                const auto list = d.Open();
                // Open returns an optional list, which is printed comma-joined, or "(none)" when
                // no list comes back.
                std::cout << "result: " << (list ? list->join(",").toStdString() : "(none)")
                          << "\n";
                break;
            }
            default:
                std::cerr << "dialog 1 to 4\n";
                return 2;
        }
    } catch (const std::exception& e) {
        // For example, an OrderField that names no column of the statement throws
        // std::invalid_argument from Open, and its message is printed.
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
