/*
 * Gives report layout tests three helpers: an in-memory data pipeline that feeds fixed rows to a
 * report without a database, a throwaway SQLite database reachable through the "Data_Base" alias,
 * and text search over a rendered document. findText walks every page's text primitives line by
 * line and turns each matching line into a page number and an absolute position; textOf keeps only
 * the first match. The scratch database's destructor closes the alias, then the session handle,
 * then deletes the directory.
 */
#pragma once

#include <unistd.h>

#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/param_list.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/value.h"
#include "report/data_pipeline.h"
#include "report/document.h"

namespace testing_report {

// Rows held in memory, for layout cases that need no database.
class VectorPipeline : public report::DataPipeline {
public:
    // Each inner vector is one row whose values follow the order of `columns`, since value()
    // indexes a row by the column's position in that list.
    VectorPipeline(QStringList columns, std::vector<std::vector<engine::Value>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}
    QString name() const override { return QStringLiteral("memory"); }
    void first() override { pos_ = 0; }
    // Stops at rows_.size(), the one-past-end position that eof() reports, so further calls after
    // the last row leave the pipeline at its end.
    void next() override {
        if (pos_ < int(rows_.size())) ++pos_;
    }
    bool eof() const override { return pos_ >= int(rows_.size()); }
    // Positions are 1-based: the first row reports 1; at the end it reports 0, e.g. with 3 rows,
    // three next() calls leave pos_ at 3 and position() returns 0.
    int position() const override { return eof() ? 0 : pos_ + 1; }
    // Takes the same 1-based position that position() gives: seek(2) puts pos_ at 1, the second
    // row.
    void seek(int p) override { pos_ = p - 1; }
    engine::Value value(const QString& field) const override {
        const int c = columns_.indexOf(field);
        // An unknown column or a read past the last row gives a default-constructed Value instead
        // of indexing out of range.
        if (c < 0 || eof()) return {};
        return rows_[pos_][c];
    }
    bool hasField(const QString& field) const override { return columns_.contains(field); }
    int moves = 0;

private:
    QStringList columns_;
    std::vector<std::vector<engine::Value>> rows_;
    int pos_ = 0;
};

// A scratch SQLite database behind the alias "Data_Base", removed afterwards.
class ScratchDatabase {
public:
    ScratchDatabase() {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; dir_
        // keeps a copy of the resulting directory name.
        char pattern[] = "/tmp/ctb-report-XXXXXX";
        dir_ = mkdtemp(pattern);
        const std::string path = dir_ + "/scratch.db";
        handle_ = engine::Session::defaultSession().open(
            "SQLITE", engine::ParamList::fromText("SERVER NAME=" + path + "\nCREATE=TRUE"));
        // Once attached, queries that name "Data_Base" run on this file.
        db_.attachHandle(handle_);
    }
    ~ScratchDatabase() {
        // The alias is closed before the session handle it uses, and only then are the files
        // deleted.
        db_.close();
        engine::Session::defaultSession().close(handle_);
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ignored);
    }
    // Plain SQLite SQL for the test's own tables, past the dialect translator.
    void exec(const std::string& sql) {
        // A reference dynamic_cast throws std::bad_cast if the handle's connection is not the
        // SQLite one.
        dynamic_cast<engine::sqlite::SqliteConnection&>(handle_->connection()).execRaw(sql);
    }

private:
    std::string dir_;
    engine::DatabaseHandle* handle_ = nullptr;
    engine::Database db_{"Data_Base"};
};

// Where one matching text line was drawn, as findText reports it.
struct Placed {
    int page;  // 1-based
    int y;     // top of the text box, micrometres
    int x;
    QString text;
};

// Every text line of the document that starts with `prefix`, in page order.
inline std::vector<Placed> findText(const report::Document& doc, const QString& prefix) {
    std::vector<Placed> out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const report::Primitive& prim : doc.pages[p].primitives) {
            if (prim.kind != report::Primitive::Kind::Text) continue;
            for (int i = 0; i < prim.lines.size(); ++i) {
                if (prim.lines[i].startsWith(prefix))
                    out.push_back(
                        Placed{p + 1, prim.box.top() + i * prim.lineHeight,
                               prim.box.left() + (i < int(prim.lineX.size()) ? prim.lineX[i] : 0),
                               prim.lines[i]});
            }
        }
    }
    return out;
}

inline QString textOf(const report::Document& doc, const QString& prefix) {
    auto all = findText(doc, prefix);
    // Returns a null QString when nothing matches; of several matches only the first in page order
    // counts.
    return all.empty() ? QString() : all.front().text;
}

}  // namespace testing_report
