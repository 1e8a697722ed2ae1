/*
 * Drives the TF_Preview window over a report built from VectorPipeline rows, with pt-BR as the
 * default locale. It checks zoom choices, page navigation, the status line, the outline,
 * searching, cancelling a long generation and retranslation. The fixture builds a 1000-row report
 * at 50 rows a page (20 pages), grouped on a SIDE column, and counts beforePrint calls as report
 * runs. Tests either call Execute, which runs modally and returns when the window closes, or use
 * showPreview, which shows the window without a modal loop and waits for the first pages. Beeps,
 * message boxes and print dialogs are read from the recording dialogs.
 */
#include "forms/preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include "../report/report_fixtures.h"
#include "forms/num_edit.h"
#include "recording_dialogs.h"
#include "recording_guard.h"
#include "report/report_model.h"
#include "report/report_viewer.h"

using report::ReportViewer;
using testing_report::VectorPipeline;

namespace {

// Row i of 1..n holds i and "ATIVO" for the first n/2 rows, "PASSIVO" for the rest. With n = 1000,
// PASSIVO starts at row 501, the first row of page 11 at 50 rows a page.
std::vector<std::vector<engine::Value>> rows(int n) {
    std::vector<std::vector<engine::Value>> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({engine::Value::fromInteger(i),
                       engine::Value::fromText(i <= n / 2 ? "ATIVO" : "PASSIVO")});
    return out;
}

// A report of `n` rows at 50 rows a page.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Page numbers then format with pt-BR separators, which
        // ThousandsSeparatorOnlyWithoutTheFocus relies on; TearDown restores C.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        data = std::make_unique<VectorPipeline>(QStringList{"N", "SIDE"}, rows(1000));
        report.pipeline = data.get();
        // Margins of 10000 each leave the body that the detail height divides: 5540 × 50 = 277000,
        // so exactly 50 rows fit and 1000 rows make 20 pages.
        report.page.marginTop = report.page.marginBottom = 10000;
        report.detail.height = 5540;  // 50 rows on the 277 mm body
        report::Item n;
        n.kind = report::ItemKind::DataField;
        n.field = "N";
        // Prints each N as "linha <n>", the text the search test looks for.
        n.displayFormat = "\"linha \"0";
        n.width = 50000;
        report.detail.add(n);
        report::Group g;
        g.name = "side";
        // Breaking on SIDE makes the two groups the outline shows as ATIVO and PASSIVO.
        g.breakField = "SIDE";
        report.groups.push_back(g);
        // Each run of the report increments runs, which lets tests check it is generated once per
        // showing.
        report.beforePrint = [this](report::Report&) { ++runs; };
        preview = new TF_Preview;
        // The window is also published through the global F_Preview while the test runs.
        F_Preview = preview;
    }
    void TearDown() override {
        delete preview;
        QLocale::setDefault(QLocale::c());
    }
    // Shows the window without a modal loop and waits for its pages.
    void showPreview() {
        // setReport comes before show, because showing is what runs the report.
        preview->ppViewer1->setReport(&report);
        preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
        // Pages may still be generating when the window appears, so wait until at least one
        // exists.
        ASSERT_TRUE(QTest::qWaitFor([this] { return preview->ppViewer1->pageCount() > 0; }, 5000));
        QCoreApplication::processEvents();
    }
    // The 1-based page number the viewer shows.
    int page() const { return preview->ppViewer1->absolutePageNo(); }
    // Selecting all first makes the typed text replace the current number instead of being
    // inserted into it.
    void typeInPageField(const QString& text) {
        TNumEdit* f = preview->NumEdit1;
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }

    ScopedDialogs seam;
    std::unique_ptr<VectorPipeline> data;
    report::Report report;
    TF_Preview* preview = nullptr;
    int runs = 0;
};

// Execute blocks in a modal loop, so the checks run from a zero-delay timer inside it and end the
// loop with Escape. Afterwards the window is hidden and the report has run once.
TEST_F(PreviewTest, ExecuteOpensMaximisedAtPageWidthAndReturnsOnClose) {
    bool checked = false;
    QTimer::singleShot(0, preview, [&] {
        // An ASSERT inside the lambda returns only from the lambda; checked then stays false,
        // which the outer EXPECT catches.
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->ppViewer1->pageCount() > 0; }, 5000));
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(preview->isModal());
        EXPECT_EQ(preview->windowTitle(), "Visualização");
        EXPECT_EQ(preview->AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(preview->ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
        EXPECT_EQ(preview->ppViewer1->pageRect(1).width() + 2 * 30,
                  preview->ppViewer1->viewport()->width())
            << "the page fills the width but for 30 pixels each side";
        EXPECT_TRUE(preview->Executed);
        EXPECT_EQ(preview->L_Status->text(), "Página 1 de 20");
        EXPECT_TRUE(preview->NumEdit1->hasFocus());
        checked = true;
        QTest::keyClick(preview, Qt::Key_Escape);  // Sair1
    });
    preview->Execute(&report);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(runs, 1);
}

// Moving the focus back into the page field must not regenerate the report. Hiding and showing
// again does, asynchronously, hence the wait for runs == 2.
TEST_F(PreviewTest, TheReportRunsOncePerShowing) {
    showPreview();
    EXPECT_TRUE(preview->Executed);
    EXPECT_EQ(runs, 1);
    preview->AdrockComboBox1->setFocus();
    preview->NumEdit1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1) << "entering the page field again runs nothing";
    preview->hide();
    preview->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, 5000));
}

// Each entry is chosen while the combo has the focus, and the focus must then return to the page
// field. Entries whose size depends on the window are checked by setting only.
TEST_F(PreviewTest, ZoomChoices) {
    showPreview();
    ReportViewer* v = preview->ppViewer1;
    struct Case {
        const char* text;
        ReportViewer::ZoomSetting setting;
        int percent;  // -1: depends on the window
    } cases[] = {
        {"Página Inteira", ReportViewer::ZoomSetting::WholePage, -1},
        {"Tamanho Normal", ReportViewer::ZoomSetting::Percentage, 100},
        {"10%", ReportViewer::ZoomSetting::Percentage, 10},
        {"25%", ReportViewer::ZoomSetting::Percentage, 25},
        {"50%", ReportViewer::ZoomSetting::Percentage, 50},
        {"75%", ReportViewer::ZoomSetting::Percentage, 75},
        {"100%", ReportViewer::ZoomSetting::Percentage, 100},
        {"150%", ReportViewer::ZoomSetting::Percentage, 150},
        {"Largura da Página", ReportViewer::ZoomSetting::PageWidth, -1},
    };
    for (const Case& c : cases) {
        preview->AdrockComboBox1->setFocus();
        preview->AdrockComboBox1->setCurrentText(QString::fromUtf8(c.text));
        EXPECT_TRUE(QTest::qWaitFor([&] { return v->zoomSetting() == c.setting; }, 2000));
        EXPECT_EQ(v->zoomSetting(), c.setting) << c.text;
        if (c.percent > 0) EXPECT_EQ(v->zoomPercentage(), c.percent) << c.text;
        EXPECT_TRUE(preview->NumEdit1->hasFocus()) << c.text << ": focus back in the page field";
    }
    // The whole page fits the viewer's height.
    preview->AdrockComboBox1->setCurrentText("Página Inteira");
    EXPECT_LE(v->pageRect(1).height(), v->viewport()->height() - 2 * 30);
}

// Return in the page field goes to the typed page, but the number edit still refuses the key
// itself, costing one beep. The buttons then step 3 → 4 (next), → 2 (previous twice), → 20 (last),
// → 1 (first), and the field follows each step.
TEST_F(PreviewTest, TypingAPageAndEnterShowsIt) {
    showPreview();
    const int beeps = seam.dialogs->beeps;
    typeInPageField("3");
    QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(preview->NumEdit1->value(), 3);
    EXPECT_EQ(seam.dialogs->beeps - beeps, 1) << "the Enter itself is refused with a beep";
    preview->SpeedButton5->click();
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(preview->NumEdit1->text(), "4");
    preview->SpeedButton4->click();
    preview->SpeedButton4->click();
    EXPECT_EQ(preview->NumEdit1->text(), "2");
    preview->SpeedButton6->click();
    EXPECT_EQ(preview->NumEdit1->text(), "20");
    preview->SpeedButton3->click();
    EXPECT_EQ(preview->NumEdit1->text(), "1");
    EXPECT_EQ(preview->L_Status->text(), "Página 1 de 20");
}

// Tab out of the field also goes to the page. A number past the end is clamped to the last page,
// 20, without any message.
TEST_F(PreviewTest, LeavingThePageFieldGoesToThePage) {
    showPreview();
    typeInPageField("7");
    preview->AdrockComboBox1->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page() == 7; }, 2000));
    EXPECT_EQ(page(), 7);
    // A page beyond the report shows the last one, without an error.
    typeInPageField("999");
    QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
    EXPECT_EQ(page(), 20);
    EXPECT_TRUE(seam.dialogs->messages.isEmpty());
}

// 99999999999 is beyond int range; the error goes to the recording guard with the number in its
// text, the window stays open and page 1 remains shown.
TEST_F(PreviewTest, APageNumberTooLargeForAnIntegerGoesToTheExceptionHandler) {
    showPreview();
    RecordingGuard guard;
    typeInPageField("99999999999");
    QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
    ASSERT_EQ(guard.seen.size(), 1u);
    EXPECT_NE(guard.seen[0].find("99999999999"), std::string::npos);
    EXPECT_TRUE(preview->isVisible()) << "the window stays open";
    EXPECT_EQ(page(), 1);
}

// Ctrl+End and Ctrl+Home jump to the last and first page and update the field; with Shift added
// the key scrolls instead and the page stays.
TEST_F(PreviewTest, CtrlEndAndCtrlHome) {
    showPreview();
    preview->NumEdit1->setFocus();
    QTest::keyClick(preview->NumEdit1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), 20);
    EXPECT_EQ(preview->NumEdit1->value(), 20);
    QTest::keyClick(preview->NumEdit1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(preview->NumEdit1->value(), 1);
    // Ctrl with Shift is no page jump: a scrolling key.
    QTest::keyClick(preview->NumEdit1, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), 1);
}

// At 100% the scrolling keys in the page field move the viewer's vertical bar, and the opposite
// key returns to exactly the earlier position. Six PageDowns cross into another page, and the
// field follows the page shown.
TEST_F(PreviewTest, ScrollingKeysInThePageFieldMoveTheViewer) {
    showPreview();
    preview->AdrockComboBox1->setCurrentText("100%");
    preview->NumEdit1->setFocus();
    QScrollBar* bar = preview->ppViewer1->verticalScrollBar();
    const int top = bar->value();
    QTest::keyClick(preview->NumEdit1, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), top);
    const int afterPage = bar->value();
    QTest::keyClick(preview->NumEdit1, Qt::Key_Down);
    EXPECT_GT(bar->value(), afterPage);
    QTest::keyClick(preview->NumEdit1, Qt::Key_Up);
    EXPECT_EQ(bar->value(), afterPage);
    QTest::keyClick(preview->NumEdit1, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), top);
    for (int i = 0; i < 6; ++i) QTest::keyClick(preview->NumEdit1, Qt::Key_PageDown);
    EXPECT_GT(page(), 1) << "scrolling past a page changes the page shown";
    EXPECT_EQ(preview->NumEdit1->value(), page());
}

// Two letters cost two beeps and change nothing; keypad Enter is refused like Return, a third
// beep.
TEST_F(PreviewTest, LettersAndEnterAreRefusedWithABeep) {
    showPreview();
    typeInPageField("12");
    const int beeps = seam.dialogs->beeps;
    QTest::keyClicks(preview->NumEdit1, "ab");
    EXPECT_EQ(preview->NumEdit1->text(), "12");
    EXPECT_EQ(seam.dialogs->beeps - beeps, 2);
    QTest::keyClick(preview->NumEdit1, Qt::Key_Enter);
    EXPECT_EQ(seam.dialogs->beeps - beeps, 3);
}

// 70000 rows at 50 a page make 1400 pages, enough to reach 1234. The field shows "1234" while
// focused and "1.234" once the focus leaves.
TEST_F(PreviewTest, ThousandsSeparatorOnlyWithoutTheFocus) {
    data = std::make_unique<VectorPipeline>(QStringList{"N", "SIDE"}, rows(70000));
    report.pipeline = data.get();
    showPreview();
    ASSERT_GE(preview->ppViewer1->pageCount(), 1234);
    typeInPageField("1234");
    QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
    EXPECT_EQ(page(), 1234);
    EXPECT_EQ(preview->NumEdit1->text(), "1234") << "focused: no separator";
    preview->AdrockComboBox1->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->NumEdit1->hasFocus(); }, 2000));
    EXPECT_FALSE(preview->NumEdit1->hasFocus());
    EXPECT_EQ(preview->NumEdit1->displayText(), "1.234") << "unfocused: the Brazilian separator";
}

// The popup menu's shortcuts work from the viewer, the page field and the combo. Ctrl+G focuses
// the page field, Ctrl+Z the zoom combo, and Ctrl+P goes through the recorded print dialog.
TEST_F(PreviewTest, PopupMenuShortcuts) {
    showPreview();
    preview->ppViewer1->setFocus();
    QTest::keyClick(preview, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(preview->NumEdit1->hasFocus()) << "Ctrl+G";
    QTest::keyClick(preview->NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(preview->AdrockComboBox1->hasFocus()) << "Ctrl+Z, also from the page field";
    QTest::keyClick(preview->AdrockComboBox1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seam.dialogs->printDialogs, 1) << "Ctrl+P prints through the print dialog";
    EXPECT_TRUE(preview->isVisible()) << "a cancelled print leaves the window open";
    EXPECT_EQ(preview->PopupMenu1->actions().size(), 6);
    EXPECT_EQ(preview->Irparapgina1->text(), "Ir para página ...");
    QTest::keyClick(preview->NumEdit1, Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible()) << "Esc closes";
}

// The outline has one top item per group value plus one holding a child per page. Clicking PASSIVO
// goes to page 11, where row 501 begins.
TEST_F(PreviewTest, StatusLineAndOutline) {
    showPreview();
    EXPECT_EQ(preview->L_Status->text(), "Página 1 de 20");
    preview->SpeedButton6->click();
    EXPECT_EQ(preview->L_Status->text(), "Página 20 de 20");
    QTreeWidget* tree = preview->Outline;
    EXPECT_TRUE(tree->isVisible());
    ASSERT_EQ(tree->topLevelItemCount(), 3);  // ATIVO, PASSIVO, the pages
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "ATIVO");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "PASSIVO");
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 20);
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    EXPECT_EQ(page(), 11) << "PASSIVO begins on page 11";
}

// Ctrl+F shows the search bar with the focus in its edit, and the search runs as text is typed.
// "linha 777" has one hit on page 16 (rows 751 to 800). Esc hides only the bar. "linha 10" matches
// 10, 100 to 109 and 1000, which is 12 hits, and Return moves to hit 1.
TEST_F(PreviewTest, CtrlFFindsTextAndStepsThroughHits) {
    showPreview();
    QTest::keyClick(preview, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(preview->SearchBar->isVisible());
    EXPECT_TRUE(preview->Edt_Localizar->hasFocus());
    QTest::keyClicks(preview->Edt_Localizar, "linha 777");
    EXPECT_EQ(preview->ppViewer1->hitCount(), 1);
    EXPECT_EQ(page(), 16);
    QTest::keyClick(preview->Edt_Localizar, Qt::Key_Escape);
    EXPECT_TRUE(preview->isVisible()) << "Esc in the search closes the search only";
    EXPECT_FALSE(preview->SearchBar->isVisible());
    preview->SpeedButton3->click();
    QTest::keyClick(preview, Qt::Key_F, Qt::ControlModifier);
    preview->Edt_Localizar->clear();
    QTest::keyClicks(preview->Edt_Localizar, "linha 10");  // 10, 100..109, 1000
    EXPECT_EQ(preview->ppViewer1->hitCount(), 12);
    QTest::keyClick(preview->Edt_Localizar, Qt::Key_Return);
    EXPECT_EQ(preview->ppViewer1->currentHit(), 1);
}

// 400000 rows would make 8000 pages. The status slot clicks Cancel at the first "Gerando página"
// status, so fewer pages exist, the status mentions the cancel and the button hides again.
TEST_F(PreviewTest, ALongGenerationReportsProgressAndCanBeCancelled) {
    data = std::make_unique<VectorPipeline>(QStringList{"N", "SIDE"}, rows(400000));
    report.pipeline = data.get();
    QStringList statuses;
    QObject::connect(preview->ppViewer1, &ReportViewer::statusChanged, [&](const QString& s) {
        statuses << s;
        if (s.startsWith("Gerando página") && preview->B_Cancelar->isVisible())
            preview->B_Cancelar->click();
    });
    preview->ppViewer1->setReport(&report);
    preview->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->ppViewer1->pageCount() > 0; }, 20000));
    EXPECT_TRUE(statuses.filter("Gerando página").size() >= 1);
    EXPECT_LT(preview->ppViewer1->pageCount(), 8000);
    EXPECT_TRUE(preview->L_Status->text().contains("cancelada"))
        << preview->L_Status->text().toStdString();
    EXPECT_FALSE(preview->B_Cancelar->isVisible());
}

}  // namespace

namespace {

// Translates three source texts. Every other text gets an empty string, which QTranslator treats
// as having no translation, so those keep their source text.
class FakeEnglish : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override {
        const QString s = QString::fromUtf8(source);
        if (s == "&Sair") return "E&xit";
        if (s == "Largura da Página") return "Page Width";
        if (s == "Tamanho Normal") return "Normal Size";
        return {};
    }
    bool isEmpty() const override { return false; }
};

// Installing the translator retranslates the form. With the English texts, index 2 still gives
// 100% and index 0 page width. Removing the translator restores "&Sair".
TEST_F(PreviewTest, SwitchingTheLanguageRetranslatesAndTheZoomListStillWorks) {
    showPreview();
    FakeEnglish english;
    QCoreApplication::installTranslator(&english);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->B_Sair->text(), "E&xit");
    EXPECT_EQ(preview->AdrockComboBox1->itemText(0), "Page Width");
    preview->AdrockComboBox1->setCurrentIndex(2);
    EXPECT_EQ(preview->ppViewer1->zoomPercentage(), 100);
    preview->AdrockComboBox1->setCurrentIndex(0);
    EXPECT_EQ(preview->ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->B_Sair->text(), "&Sair");
}

}  // namespace
