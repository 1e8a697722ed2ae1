/*
 * Builds a scratch database behind the alias Data_Base, creates and fills the table PESSOA, and
 * gives the tests helpers to run statements, read every row and count a table. WhileModal waits on
 * a zero-interval timer until the dialog is inside its modal run, then plays the script once and
 * cancels the dialog if the script left it open. typeText types a string into a line edit.
 */
#include "search_fixture.h"

#include <QApplication>
#include <QTest>

#include "engine/query.h"

SearchDatabase::SearchDatabase() {
    // Queries built with "Data_Base" in run and rows reach this connection through the alias.
    db_ = std::make_unique<engine::Database>("Data_Base");
    db_->setDriverName("SQLITE");
    db_->setParams(file_.params());
    run("create table pessoa (codigo number(5) not null, nome varchar2(60), "
        "cidade varchar2(60), ativo number(1))");
    const struct {
        int codigo;
        const char* nome;
        const char* cidade;
        int ativo;
    } rows[] = {
        {1, "JOSÉ DA SILVA", "SÃO PAULO", 1},
        {2, "Maria Souza", "Rio de Janeiro", 1},
        {3, "AÇÃO ENTREGAS", "CURITIBA", 0},
        {4, "O'BRIEN", "DUBLIN", 1},
        {5, "100% ALGODÃO", "RECIFE", 1},
        {6, "A_B COMÉRCIO", "NATAL", 0},
        {7, "ASPAS \"DUPLAS\"", "SALVADOR", 1},
        {8, "X; DELETE FROM PESSOA", "BELÉM", 1},
        {9, nullptr, "MANAUS", 1},
        {10, "TESTE ' OR 1=1 --", "GOIÂNIA", 0},
    };
    // Each value is bound, not spliced, so the quotes, % and ; in the names are stored as plain
    // characters; a nullptr name binds a default Value, giving row 9 its missing name.
    for (const auto& r : rows)
        run("insert into pessoa (codigo, nome, cidade, ativo) values (:c, :n, :d, :a)",
            {{"C", engine::Value::fromInteger(r.codigo)},
             {"N", r.nome ? engine::Value::fromText(r.nome) : engine::Value()},
             {"D", engine::Value::fromText(r.cidade)},
             {"A", engine::Value::fromInteger(r.ativo)}});
}

// Releases the connection in the destructor body, so it is gone before file_ is destroyed.
SearchDatabase::~SearchDatabase() { db_.reset(); }

void SearchDatabase::run(const std::string& sql, const std::vector<engine::BoundParam>& params) {
    engine::Query q("Data_Base");
    q.setSql(sql);
    for (const auto& p : params) q.paramByName(p.name).setValue(p.value);
    q.execute();
}

std::vector<std::vector<engine::Value>> SearchDatabase::rows(const std::string& sql) {
    engine::Query q("Data_Base");
    q.setSql(sql);
    q.open();
    std::vector<std::vector<engine::Value>> out;
    // Reads until eof, each row holding the field values in select-list order.
    for (; !q.eof(); q.next()) {
        std::vector<engine::Value> row;
        for (int i = 0; i < q.fieldCount(); ++i) row.push_back(q.field(i).value());
        out.push_back(std::move(row));
    }
    return out;
}

long long SearchDatabase::count(const std::string& table) {
    // at() throws std::out_of_range if the count returns no row.
    return rows("select count(*) from " + table).at(0).at(0).asInteger();
}

void SearchDatabase::fillLarge(int doublings) {
    run("create table grande (id number(10) not null, nome varchar2(40))");
    run("insert into grande (id, nome) values (1, 'NOME 1')");
    long long n = 1;
    // Each pass copies every existing row with its ID shifted by n, doubling the table. For
    // example, doublings = 3 inserts ID 2, then 3–4, then 5–8, leaving 8 rows.
    for (int i = 0; i < doublings; ++i, n *= 2)
        run("insert into grande (id, nome) select id + :n, 'NOME ' || (id + :n) from grande",
            {{"N", engine::Value::fromInteger(n)}});
}

WhileModal::WhileModal(QDialog& dialog, std::function<void()> script) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, &dialog, script] {
        // The timer fires on every event-loop pass. It acts only once the dialog is visible and is
        // the active modal widget, so the script runs inside the dialog's exec.
        if (!dialog.isVisible() || QApplication::activeModalWidget() != &dialog) return;
        timer_.stop();
        ran_ = true;
        script();
        // Cancelling here returns control to the caller of Open, and leftOpen_ records it.
        if (dialog.isVisible()) {
            leftOpen_ = true;
            dialog.reject();
        }
    });
    timer_.start();
}

void typeText(QLineEdit* edit, const QString& text) {
    for (QChar c : text) {
        // Printable ASCII is sent as key clicks; other characters are inserted directly. For
        // example, "ação" types a and o as keys and inserts ç and ã.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(edit, static_cast<char>(c.unicode()));
        else
            edit->insert(QString(c));
    }
}
