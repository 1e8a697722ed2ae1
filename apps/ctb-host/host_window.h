#pragma once

#include <QMainWindow>
#include <functional>

#include "module_library.h"
#include "suite_connection.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The suite's main window as far as the report module is concerned: the two statements, each
// modal or not, the language of the session, and exit.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(SuiteConnection& connection, ModuleLibrary& module, int language);

    // Writes the session rows for `language` and lends the connection again. Empty on success.
    QString attach(int language);

    // Where the window's failure messages go (title, text); a message box unless replaced.
    using MessageSink = std::function<void(const QString& title, const QString& text)>;
    void setMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }
    int language() const { return language_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void openReport(bool incomeStatement, bool modal);
    void changeLanguage(int index);
    void retranslate();
    void showFailure(const QString& what, const QString& message);

    SuiteConnection& connection_;
    MessageSink showMessage_;
    ModuleLibrary& module_;
    int language_;
    QLabel* title_ = nullptr;
    QLabel* context_ = nullptr;
    QGroupBox* incomeBox_ = nullptr;
    QGroupBox* balanceBox_ = nullptr;
    QPushButton* incomeModal_ = nullptr;
    QPushButton* incomeModeless_ = nullptr;
    QPushButton* balanceModal_ = nullptr;
    QPushButton* balanceModeless_ = nullptr;
    QLabel* languageLabel_ = nullptr;
    QComboBox* languageBox_ = nullptr;
    QPushButton* exit_ = nullptr;
};
