#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "engine/query.h"
#include "forms/wait_cursor.h"
#include "host/module_registry.h"

class QAction;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QMenu;
class QShowEvent;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace search {

class QueryTableModel;

// Registers `Dialog` as the long-lived dialog `which`: the instance the start-up creates is
// kept in `instance`.
template <class Dialog>
void registerLongLived(host::LongLivedDialog which, QPointer<Dialog>& instance) {
    host::ModuleRegistry::registerDialog(which, [&instance](QWidget* owner) -> QWidget* {
        auto* dialog = new Dialog(owner);
        instance = dialog;
        return dialog;
    });
}

// What the four search dialogs share: the white tool bar with OK and Cancel, the read-only grid
// on the query `Query` (alias Data_Base) whose rows stream in as the user scrolls, the pop-up
// menus whose shortcuts belong to the focused control or its nearest parent that has one, and
// the guard through which every handler runs.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    ~SearchDialog() override;

    // The statement whose rows the grid shows.
    engine::Query Query{"Data_Base"};

    // Components shared by the four dialogs.
    QFrame* Panel_ToolBar = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Tabela = nullptr;  // kept hidden, no action
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;

    QTableView* grid() const { return grid_; }
    QueryTableModel* model() const { return model_; }
    // The grid's current row (from 0), -1 when there is none.
    int currentRow() const;

protected:
    SearchDialog(QWidget* parent, const QString& objectName);

    // Runs a handler: an escaping exception goes to the module's exception handler.
    static void guarded(const std::function<void()>& handler);

    // The window's column, the tool bar on top: OK and Cancel of the given size, a divider, then
    // the buttons `addToolButton` adds, then B_Tabela (hidden).
    QVBoxLayout* buildToolBar(int buttonWidth);
    QToolButton* addToolButton(const QString& name, int width);
    // The captions every search dialog shares: title, tool bar and grid menu.
    void retranslateToolBar();
    // The grid, on the model of `Query`.
    QTableView* buildGrid(const QString& name);
    // The grid's menu: Pesquisar1 (F3), a separator, OK1 (Enter), Cancela1 (Esc).
    void buildGridMenu(const std::function<void()>& search);

    // `menu` answers right clicks on `widget`, and its shortcuts apply while the focus is in
    // `widget` and no nearer control has a menu with the same shortcut.
    void setPopupMenu(QWidget* widget, QMenu* menu);
    // Call once every control exists.
    void watchKeys();

    // Replaces the statement's lines, lets `bind` set parameters, and opens it; the grid follows.
    void openWith(const std::vector<std::string>& lines, const std::function<void()>& bind = {});
    void reopen();
    void closeQuery();
    // Closes the query when the scope ends (the end of an Open, however it ends).
    class ClosesQuery {
    public:
        explicit ClosesQuery(SearchDialog& dialog) : dialog_(&dialog) {}
        ~ClosesQuery() {
            if (dialog_) dialog_->closeQuery();
        }
        ClosesQuery(const ClosesQuery&) = delete;
        ClosesQuery& operator=(const ClosesQuery&) = delete;

    private:
        QPointer<SearchDialog> dialog_;
    };
    // Open on a dialog already showing is a caller's fault; its query is left alone.
    void requireHidden() const;
    // Runs the modal loop. False when the dialog was destroyed during it (LibExit while it was
    // open): nothing of it may be touched any more and Open returns nothing.
    bool runModal(int& result);
    // Runs the modal loop: true when the user accepted (and the dialog still exists).
    bool runAccepted();
    // Runs, through the guard, each time the dialog is shown by its caller.
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;
    // Runs after every opening of the query, once the grid has its columns.
    virtual void QueryAfterOpen() {}
    // Sizes the grid's columns to their titles and first rows when the statement's columns are
    // not those last sized (a search or a sort keeps the widths the user set).
    virtual void fitColumns();
    // Makes the first row current (first visible column), or none.
    void selectFirstRow();

    // Pressing B_OK and B_Cancela.
    void B_OKClick();
    void B_CancelaClick();
    // A double click anywhere in the grid's rows area; presses B_OK unless a dialog says else.
    virtual void gridDoubleClick();
    // Whether `watched` is the grid's rows area.
    bool isGridArea(QObject* watched) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Shows the hourglass until the end of the scope.
    using WaitCursor = forms::WaitCursor;

private:
    QToolButton* toolButton(const QString& name, int width);
    bool dispatchShortcut(QWidget* from, QKeyEvent* key);
    void showMenu(QWidget* widget, const QPoint& pos);

    QTableView* grid_ = nullptr;
    QueryTableModel* model_ = nullptr;
    QHBoxLayout* toolBarLayout_ = nullptr;
    QHash<QWidget*, QPointer<QMenu>> menus_;
    QStringList fittedFor_;
};

}  // namespace search
