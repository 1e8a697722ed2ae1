#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/user_interaction.h"
#include "engine/database.h"
#include "engine/driver.h"
#include "engine/value.h"
#include "tests/common/scoped_interaction.h"
#include "tests/engine/scratch_database.h"

// A scratch database behind the alias Data_Base (the alias every dialog's query names), in the
// server's dialect, with the table PESSOA:
//
//   CODIGO NOME                       CIDADE           ATIVO
//        1 JOSÉ DA SILVA              SÃO PAULO            1
//        2 Maria Souza                Rio de Janeiro       1
//        3 AÇÃO ENTREGAS              CURITIBA             0
//        4 O'BRIEN                    DUBLIN               1
//        5 100% ALGODÃO               RECIFE               1
//        6 A_B COMÉRCIO               NATAL                0
//        7 ASPAS "DUPLAS"             SALVADOR             1
//        8 X; DELETE FROM PESSOA      BELÉM                1
//        9 (null)                     MANAUS               1
//       10 TESTE ' OR 1=1 --          GOIÂNIA              0
class SearchDatabase {
public:
    SearchDatabase();
    ~SearchDatabase();

    void run(const std::string& sql, const std::vector<engine::BoundParam>& params = {});
    std::vector<std::vector<engine::Value>> rows(const std::string& sql);
    long long count(const std::string& table);
    // Adds `n` rows to a table GRANDE (ID, NOME), ID 1..n, by doubling.
    void fillLarge(int doublings);

private:
    ScratchFile file_;
    std::unique_ptr<engine::Database> db_;
};

// Records the messages the code under test shows for the scope of a test.
class RecordedMessages : public ScopedInteraction<MessageRecorder> {
public:
    const std::vector<ShownMessage>& list() const { return *shown_; }
    QStringList texts() const { return textsOf(*shown_); }

private:
    std::shared_ptr<std::vector<ShownMessage>> shown_ = dialogs->shown;
};

// Types `text` into `edit` key by key (characters without a key of their own are inserted).
void typeText(QLineEdit* edit, const QString& text);

// Runs `script` once `dialog` is up in its modal run (as a user would act on it). When the
// script leaves the dialog open, the dialog is cancelled and `leftOpen` is set, so that a test
// never hangs.
class WhileModal {
public:
    WhileModal(QDialog& dialog, std::function<void()> script);
    bool ran() const { return ran_; }
    bool leftOpen() const { return leftOpen_; }

private:
    QTimer timer_;
    bool ran_ = false;
    bool leftOpen_ = false;
};
