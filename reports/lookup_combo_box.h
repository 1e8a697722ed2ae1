#pragma once

#include <QComboBox>
#include <QString>

#include "engine/value.h"

namespace engine {
class Query;
}

// A combo box whose items are the rows of a query: it shows the list field of each row and
// holds the key field of the chosen one, keeping the query on that row. A key that no row holds
// is kept as well and shows no text. Delete or Backspace clears the choice (the key turns null).
class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    // The query whose rows are the items, with the names of its key and list fields.
    void setListSource(engine::Query* query, const QString& keyField, const QString& listField);
    // Reads the rows of the (open) query again; the key is kept.
    void reload();

    const engine::Value& keyValue() const { return key_; }
    void setKeyValue(const engine::Value& key);
    // True when a row of the query holds the key.
    bool keyInList() const { return currentIndex() >= 0; }

signals:
    void keyValueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showKey();
    void chosen(int index);

    engine::Query* query_ = nullptr;
    QString keyField_;
    QString listField_;
    engine::Value key_;
    bool loading_ = false;
};
