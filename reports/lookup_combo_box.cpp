/*
 * Keeps a combo box in step with a query. reload copies each row's list field in as item text and
 * its key field, as a float, in as item data. showKey finds the item whose data equals the held
 * key and moves the query to that row. A user's pick, or Delete or Backspace, goes through
 * setKeyValue, which stores the key, shows it and emits keyValueChanged.
 */
#include "reports/lookup_combo_box.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "engine/query.h"

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // activated is emitted only for choices the user makes, so the setCurrentIndex calls in
    // showKey never reach chosen.
    connect(this, &QComboBox::activated, this, &LookupComboBox::chosen);
}

void LookupComboBox::setListSource(engine::Query* query, const QString& keyField,
                                   const QString& listField) {
    query_ = query;
    keyField_ = keyField;
    listField_ = listField;
    reload();
}

void LookupComboBox::reload() {
    // loading_ makes chosen ignore activations while the list is rebuilt, and the blocker keeps
    // clear and addItem from emitting index changes.
    loading_ = true;
    {
        const QSignalBlocker block(this);
        clear();
        if (query_ && query_->active()) {
            const std::string key = keyField_.toStdString();
            const std::string list = listField_.toStdString();
            for (query_->first(); !query_->eof(); query_->next()) {
                // A null key becomes an invalid QVariant, which showKey never matches. Any other
                // key is stored as a double, so key 7 is held as 7.0 and matches a held key of 7.
                const engine::Value k = query_->fieldByName(key).value();
                addItem(QString::fromStdString(query_->fieldByName(list).asString()),
                        k.isNull() ? QVariant() : QVariant(k.asFloat()));
            }
        }
    }
    loading_ = false;
    showKey();
}

void LookupComboBox::setKeyValue(const engine::Value& key) {
    key_ = key;
    showKey();
    emit keyValueChanged();
}

void LookupComboBox::showKey() {
    int found = -1;
    if (!key_.isNull()) {
        const double k = key_.asFloat();
        for (int i = 0; i < count(); ++i) {
            const QVariant d = itemData(i);
            if (d.isValid() && d.toDouble() == k) {
                found = i;
                break;
            }
        }
    }
    {
        const QSignalBlocker block(this);
        // found stays -1 when the key is null or matches no item. That clears the shown text while
        // key_ keeps its value, which keyInList then reports as false.
        setCurrentIndex(found);
    }
    // The query follows the choice, as its current row is the chosen company.
    if (found >= 0 && query_ && query_->active()) query_->moveTo(found + 1);
}

void LookupComboBox::chosen(int index) {
    // Activations while the list is being refilled are ignored.
    if (loading_ || index < 0) return;
    const QVariant d = itemData(index);
    setKeyValue(d.isValid() ? engine::Value::fromFloat(d.toDouble()) : engine::Value());
}

void LookupComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        setKeyValue(engine::Value());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
