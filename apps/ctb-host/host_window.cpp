/*
 * Builds the main window for the report module: an income-statement box and a balance-sheet box,
 * each with a modal and a modeless button that ask the borrowed ModuleLibrary for that report,
 * plus a language chooser and an exit button. The SuiteConnection and ModuleLibrary are references
 * the caller owns, and they must outlive the window. A language change first rewrites the session
 * rows and syncs the module through attach. Only on success does it store the new language and
 * relabel everything through retranslate, which also queries the connection for the status-bar
 * context. Closing unloads the module before closing the connection.
 */
#include "host_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "host_text.h"

using namespace host_text;

namespace {

QString text(const HostText& t, int language) { return t.in(language); }

}  // namespace

// The module gets the language before any report can be opened; main then calls attach once the
// window exists.
HostWindow::HostWindow(SuiteConnection& connection, ModuleLibrary& module, int language)
    : connection_(connection), module_(module), language_(language) {
    module_.setLanguage(language_);
    // Failures go through this sink; setMessageSink can swap it for one that shows no dialog.
    showMessage_ = [this](const QString& title, const QString& message) {
        QMessageBox::critical(this, title, message);
    };
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    title_ = new QLabel(central);
    QFont headingFont = title_->font();
    // The heading is 1.4 times the label's default size, so a 10-point font becomes 14 points.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setBold(true);
    title_->setFont(headingFont);
    layout->addWidget(title_);

    // Runs only inside the constructor, so the central and layout it captures by reference are
    // alive while it runs. incomeStatement is copied into each button's lambda, so each box calls
    // openReport with its own flag.
    auto makeBox = [&](QGroupBox*& box, QPushButton*& modal, QPushButton*& modeless,
                       bool incomeStatement) {
        box = new QGroupBox(central);
        auto* row = new QHBoxLayout(box);
        modal = new QPushButton(box);
        modeless = new QPushButton(box);
        row->addWidget(modal);
        row->addWidget(modeless);
        row->addStretch();
        connect(modal, &QPushButton::clicked, this,
                [this, incomeStatement] { openReport(incomeStatement, true); });
        connect(modeless, &QPushButton::clicked, this,
                [this, incomeStatement] { openReport(incomeStatement, false); });
        layout->addWidget(box);
    };
    // The call order sets the vertical order: the income box sits above the balance box.
    makeBox(incomeBox_, incomeModal_, incomeModeless_, true);
    makeBox(balanceBox_, balanceModal_, balanceModeless_, false);

    auto* bottom = new QHBoxLayout;
    languageLabel_ = new QLabel(central);
    languageBox_ = new QComboBox(central);
    // Entry i stands for language i + 1, the same numbering as --language: index 0 is language 1
    // and index 2 is language 3.
    languageBox_->addItems(
        {QStringLiteral("Português"), QString::fromUtf8("Español"), QStringLiteral("English")});
    // Language 2 selects index 1; a value outside 1 to 3 shows the first entry.
    languageBox_->setCurrentIndex(language_ >= 1 && language_ <= 3 ? language_ - 1 : 0);
    languageLabel_->setBuddy(languageBox_);
    exit_ = new QPushButton(central);
    bottom->addWidget(languageLabel_);
    bottom->addWidget(languageBox_);
    bottom->addStretch();
    bottom->addWidget(exit_);
    layout->addStretch();
    layout->addLayout(bottom);
    setCentralWidget(central);
    context_ = new QLabel(this);
    statusBar()->addWidget(context_, 1);

    // activated follows the user's choice, not setCurrentIndex, so the reset inside changeLanguage
    // does not call it again.
    connect(languageBox_, &QComboBox::activated, this, &HostWindow::changeLanguage);
    connect(exit_, &QPushButton::clicked, this, &QWidget::close);
    // Needs every widget built above, as it sets all their texts.
    retranslate();
    resize(760, 320);
}

// Writes the session rows first, then runs DBSync with the connection's handle. When the rows
// fail, DBSync is not tried and their error is returned.
QString HostWindow::attach(int language) {
    QString error = connection_.writeSessionRows(language);
    if (error.isEmpty()) error = module_.dbSync(connection_.handle());
    return error;
}

void HostWindow::openReport(bool incomeStatement, bool modal) {
    const QString error =
        incomeStatement ? module_.incomeStatement(modal) : module_.balanceSheet(modal);
    // The failure's title is in the window's current language.
    if (!error.isEmpty()) showFailure(text(kReportFailed, language_), error);
}

void HostWindow::changeLanguage(int index) {
    // Combo index 0 is language 1.
    const int language = index + 1;
    if (language == language_) return;
    // Attaches with the new language before keeping it. On failure, language_, the module's
    // language and the labels stay as they were, and the combo goes back to the old entry.
    const QString error = attach(language);
    if (!error.isEmpty()) {
        showFailure(text(kAttachFailed, language_), error);
        languageBox_->setCurrentIndex(language_ - 1);
        return;
    }
    language_ = language;
    module_.setLanguage(language_);
    retranslate();
}

void HostWindow::retranslate() {
    setWindowTitle(text(kWindowTitle, language_));
    title_->setText(text(kHeading, language_));
    incomeBox_->setTitle(text(kIncome, language_));
    balanceBox_->setTitle(text(kBalance, language_));
    for (QPushButton* b : {incomeModal_, balanceModal_}) b->setText(text(kModal, language_));
    for (QPushButton* b : {incomeModeless_, balanceModeless_})
        b->setText(text(kModeless, language_));
    languageLabel_->setText(text(kLanguage, language_));
    exit_->setText(text(kExit, language_));
    // Each retranslate runs both queries. scalar gives empty text on failure, so the status bar
    // then shows an empty user or company.
    const std::string user = connection_.scalar("select user \"USER\" from dual");
    const std::string company = connection_.scalar(
        "select e.razao_social from tavro_fis.empresa e "
        "where e.codigo_empresa = tavro.pkg_tavro.get_empresa");
    // The context line gets the database's file name without its folder, then the user, then the
    // company name.
    context_->setText(
        text(kContext, language_)
            .arg(QFileInfo(QString::fromStdString(connection_.databasePath())).fileName(),
                 QString::fromStdString(user), QString::fromStdString(company)));
}

void HostWindow::showFailure(const QString& what, const QString& message) {
    // The text is the what line, a blank line, then the failure's own message, shown under the
    // window title.
    showMessage_(windowTitle(), what + "\n\n" + message);
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // The module goes first (it closes its own windows), then the connection it borrowed.
    module_.unload();
    connection_.close();
    event->accept();
    // Ends the event loop in main. Its own unload and close calls then find nothing left, as both
    // return early once already done.
    QApplication::quit();
}
