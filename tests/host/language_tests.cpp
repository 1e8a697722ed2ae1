/*
 * Checks the host's language switching, with languages 1, 2 and 3 giving Portuguese, Spanish and
 * English texts and other numbers giving the source texts. LanguageDispatcher installs translators
 * for the module's form texts and for Qt's own catalogues, makes existing widgets receive
 * LanguageChange, and takes its translator away when destroyed. ControlLocalizer reads an INI text
 * of control captions, one section per language, and answers translate calls for the chosen
 * section; TDataModule_Library loads that file from a given folder and activates it.
 * bitmapFromLogo accepts a BMP either plain or behind an 8-byte header whose fields must match
 * exactly.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/user_interaction.h"
#include "forms/print_form5.h"
#include "host/company_context.h"
#include "host/control_localizer.h"
#include "host/data_module_library.h"
#include "host/language_dispatcher.h"

namespace {

// TF_Print_Form5 is the context under which the print form's texts are looked up.
QString tr5(const char* source) { return QCoreApplication::translate("TF_Print_Form5", source); }

// Counts LanguageChange events, which reach widgets when a translator is installed or removed.
class LanguageChangeCounter : public QWidget {
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange) ++changes;
        QWidget::changeEvent(e);
    }
};

TEST(LanguageDispatcher, EachLanguageTranslatesTheFormTemplateTexts) {
    host::LanguageDispatcher dispatcher;
    // A new dispatcher starts at language 1.
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    struct Case {
        int language;
        const char* visualiza;
        const char* sair;
        const char* hint;
    };
    // 7 and -1 are kept as the active number but translate to the source texts.
    const Case cases[] = {
        {3, "&View", "E&xit", "Close the window"},
        {2, "&Ver", "&Salir", "Cierre la ventana"},
        {1, "&Visualiza", "&Sair", "Fechar a janela"},
        {7, "&Visualiza", "&Sair", "Fechar a janela"},  // unknown number: source texts
        {-1, "&Visualiza", "&Sair", "Fechar a janela"},
    };
    for (const auto& c : cases) {
        dispatcher.setActiveLanguage(c.language);
        EXPECT_EQ(dispatcher.activeLanguage(), c.language);
        EXPECT_EQ(tr5("&Visualiza"), QString::fromUtf8(c.visualiza)) << c.language;
        EXPECT_EQ(tr5("&Sair"), QString::fromUtf8(c.sair)) << c.language;
        EXPECT_EQ(tr5("Fechar a janela"), QString::fromUtf8(c.hint)) << c.language;
    }
}

TEST(LanguageDispatcher, StandardButtonsAndMessageCaptionsFollow) {
    host::LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("&Sí"));
    EXPECT_EQ(QCoreApplication::translate("MessageDialog", "Warning"), "Advertencia");
}

TEST(LanguageDispatcher, ExistingWidgetsAreToldAndTheTranslatorLeavesWithTheDispatcher) {
    LanguageChangeCounter widget;
    {
        // The inner scope destroys the dispatcher before the final check.
        host::LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(3);
        // LanguageChange events are delivered through the event loop, so they must be processed
        // before the counter is read.
        QCoreApplication::processEvents();
        EXPECT_GE(widget.changes, 1);
        const int afterFirst = widget.changes;
        dispatcher.setActiveLanguage(3);  // the same language again changes nothing
        QCoreApplication::processEvents();
        EXPECT_EQ(widget.changes, afterFirst);
    }
    // With the dispatcher gone the source text returns, so its translator left with it.
    EXPECT_EQ(tr5("&Visualiza"), "&Visualiza");
}

// The entries of a line edit's context menu, without their shortcuts.
QStringList editMenu() {
    QLineEdit edit;
    // createStandardContextMenu returns a menu the caller owns; unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

QString standardButton(QMessageBox::StandardButton which) {
    QMessageBox box;
    box.setStandardButtons(which);
    // The box is built fresh each time, so the button text reflects the translators installed at
    // that moment.
    return box.button(which)->text();
}

TEST(LanguageDispatcher, AnOpenPrintFormFollowsTheLanguage) {
    host::LanguageDispatcher dispatcher;
    // The form is built before any switch and must relabel itself on each LanguageChange.
    TF_Print_Form5 form;
    form.show();
    struct Case {
        int language;
        const char* caption;
        const char* visualiza;
        const char* imprime;
        const char* envia;
        const char* sair;
        const char* hintVisualiza;
        const char* hintImprime;
        const char* hintEnvia;
        const char* hintSair;
    };
    const Case cases[] = {
        {2, "Reporte", "&Ver", "&Imprime", "&Envia", "&Salir", "Vea el informe en video",
         "Imprimir el informe", "Enviar correo", "Cierre la ventana"},
        {3, "Report", "&View", "&Print", "&Send", "E&xit", "View the report on video",
         "Print the report", "Send E-mail", "Close the window"},
        {1, "Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair", "Exibir o relatório em vídeo",
         "Imprimir o relatório", "Enviar E-mail", "Fechar a janela"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        QCoreApplication::processEvents();  // the LanguageChange events
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form.B_Visualiza->text(), QString::fromUtf8(c.visualiza));
        EXPECT_EQ(form.B_Imprime->text(), QString::fromUtf8(c.imprime));
        EXPECT_EQ(form.B_Envia->text(), QString::fromUtf8(c.envia));
        EXPECT_EQ(form.B_Sair->text(), QString::fromUtf8(c.sair));
        EXPECT_EQ(form.B_Visualiza->toolTip(), QString::fromUtf8(c.hintVisualiza));
        EXPECT_EQ(form.B_Imprime->toolTip(), QString::fromUtf8(c.hintImprime));
        EXPECT_EQ(form.B_Envia->toolTip(), QString::fromUtf8(c.hintEnvia));
        EXPECT_EQ(form.B_Sair->toolTip(), QString::fromUtf8(c.hintSair));
        // No entry: the same texts in every language.
        EXPECT_EQ(form.B_Exportar->text(), "E&xportar");
        EXPECT_EQ(form.B_Exportar->toolTip(), "Exportar");
    }
    // A form built while Spanish is active starts in Spanish.
    dispatcher.setActiveLanguage(2);
    // A form built after the switch takes the active language at construction, without needing a
    // change event.
    TF_Print_Form5 later;
    EXPECT_EQ(later.windowTitle(), "Reporte");
    EXPECT_EQ(later.B_Sair->text(), "&Salir");
}

TEST(LanguageDispatcher, MessageDialogsAndQtsOwnTextsFollowTheLanguage) {
    host::LanguageDispatcher dispatcher;
    // Fails early with the folder searched and the package that provides Qt's catalogues when they
    // are not installed.
    ASSERT_TRUE(dispatcher.qtCatalogueLoaded())
        << "Qt's catalogues in " << host::LanguageDispatcher::qtCatalogueFolder().toStdString()
        << " (package qt6-translations-l10n)";
    using MK = base::UserInteraction::MessageKind;
    struct Case {
        int language;
        const char* warning;
        const char* information;
        const char* confirm;
        const char* yes;
        const char* cancel;
        const char* abort;
        const char* help;
        const char* selectAll;  // Qt's own: the line-edit menu
        const char* print;      // Qt's own: the print dialog's button
    };
    // Portuguese keeps the standard dialogs' captions and buttons as they were; Qt's controls
    // speak the language.
    const Case cases[] = {
        {1, "Warning", "Information", "Confirm", "&Yes", "Cancel", "&Abort", "&Help",
         "Selecionar tudo", "&Imprimir"},
        {2, "Advertencia", "Información", "Confirmar", "&Sí", "Cancelar", "&Abortar", "&Ayudar",
         "Seleccionar todo", "Im&primir"},
        {3, "Warning", "Information", "Confirm", "&Yes", "Cancel", "&Abort", "&Help", "Select All",
         "&Print"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        EXPECT_TRUE(dispatcher.qtCatalogueLoaded());
        // caption gives the heading used for each message kind in the active language.
        EXPECT_EQ(base::UserInteraction::caption(MK::Warning), QString::fromUtf8(c.warning));
        EXPECT_EQ(base::UserInteraction::caption(MK::Information),
                  QString::fromUtf8(c.information));
        EXPECT_EQ(base::UserInteraction::caption(MK::Question), QString::fromUtf8(c.confirm));
        EXPECT_EQ(standardButton(QMessageBox::Yes), QString::fromUtf8(c.yes));
        EXPECT_EQ(standardButton(QMessageBox::Cancel), QString::fromUtf8(c.cancel));
        EXPECT_EQ(standardButton(QMessageBox::Abort), QString::fromUtf8(c.abort));
        EXPECT_EQ(standardButton(QMessageBox::Help), QString::fromUtf8(c.help));
        // The menu is rebuilt on each call, so its entries come from the translators current at
        // that moment.
        EXPECT_TRUE(editMenu().contains(QString::fromUtf8(c.selectAll)))
            << editMenu().join('|').toStdString();
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "&Print"),
                  QString::fromUtf8(c.print));
    }
}

TEST(LanguageDispatcher, WithoutQtsCataloguesTheModulesTextsStillSwitch) {
    QTemporaryDir empty;
    const QString folder = host::LanguageDispatcher::qtCatalogueFolder();
    // The catalogue folder is static and outlives the dispatcher, so it is swapped for an empty
    // folder and restored after the inner scope ends.
    host::LanguageDispatcher::setQtCatalogueFolder(empty.path());
    {
        host::LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(2);
        EXPECT_FALSE(dispatcher.qtCatalogueLoaded());
        EXPECT_EQ(tr5("&Sair"), "&Salir");
        // Without a Qt catalogue, Qt's own menu stays in English while the module's texts still
        // switch to Spanish.
        EXPECT_TRUE(editMenu().contains("Select All"));
    }
    host::LanguageDispatcher::setQtCatalogueFolder(folder);
}

// A comment line starting with a semicolon, then two sections; the Spanish value is quoted, a key
// may carry a context prefix before the double colon or stand bare, and a key repeated in a
// section keeps its first value.
const char* const kIni =
    "; control texts\n"
    "[Portuguese (Brazil)]\n"
    "QLineEdit::&Copy=&Copiar\n"
    "[Spanish]\n"
    "QLineEdit::&Copy=\"&Copiar (es)\"\n"
    "Select All=Seleccionar todo\n"
    "Select All=ignored duplicate\n";

TEST(ControlLocalizer, TakesTheSecondLanguageOfTheFileLimitedToTheLast) {
    host::ControlLocalizer localizer;
    ASSERT_TRUE(localizer.loadFromText(kIni));
    ASSERT_EQ(localizer.languages().size(), 2u);
    // Index 1 is the second section, Spanish.
    localizer.setLanguageIndex(1);
    // The quotes around the value are stripped.
    EXPECT_EQ(localizer.translate("QLineEdit", "&Copy", nullptr, -1), "&Copiar (es)");
    // A bare key answers in any context, here QTextEdit.
    EXPECT_EQ(localizer.translate("QTextEdit", "Select All", nullptr, -1), "Seleccionar todo");
    // An empty result means no translation exists for the key.
    EXPECT_EQ(localizer.translate("QLineEdit", "Paste", nullptr, -1), "");
    // An index past the last section is limited to the last one, 1.
    localizer.setLanguageIndex(5);
    EXPECT_EQ(localizer.languageIndex(), 1);

    host::ControlLocalizer single;
    ASSERT_TRUE(single.loadFromText("[Only]\nQLineEdit::&Copy=Kopie\n"));
    single.setLanguageIndex(1);
    // With a single section, index 1 is limited to 0.
    EXPECT_EQ(single.languageIndex(), 0);
    EXPECT_EQ(single.translate("QLineEdit", "&Copy", nullptr, -1), "Kopie");
}

TEST(ControlLocalizer, FileBesideTheExecutableIsLoadedAndActivated) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "ctb_localizer_dir";
    fs::create_directories(dir);
    { std::ofstream(dir / "traducaodevexpress.ini") << kIni; }
    // Empty deployment settings and the folder stand in for the executable's folder; the global
    // translate below shows the localizer was installed and set to the second section.
    host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), dir.string());
    EXPECT_TRUE(dm.localizer().active());
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copiar (es)");
    fs::remove_all(dir);
}

TEST(ControlLocalizer, NoFileOrAnUnreadableOneTranslatesNothing) {
    namespace fs = std::filesystem;
    const fs::path empty = fs::path(::testing::TempDir()) / "ctb_localizer_none";
    fs::create_directories(empty);
    {
        // With no file in the folder the localizer stays inactive.
        host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), empty.string());
        EXPECT_FALSE(dm.localizer().active());
    }
    // A folder where the file should be is not readable as one.
    fs::create_directories(empty / "traducaodevexpress.ini");
    {
        host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), empty.string());
        EXPECT_FALSE(dm.localizer().active());
    }
    // Only the file's bare keys would reach a context Qt has no catalogue for.
    EXPECT_EQ(QCoreApplication::translate("cxGridPopupMenu", "Select All"), "Select All");
    fs::remove_all(empty);
}

// Qt's image writer encodes into memory, giving the bytes as they would be stored.
engine::Blob bytesOf(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return engine::Blob(data.begin(), data.end());
}

// Prepends 8 bytes, each field little-endian: a 16-bit count, a 16-bit type and a 32-bit size,
// followed by the BMP bytes unchanged.
engine::Blob withHeader(engine::Blob bmp, std::uint16_t count, std::uint16_t type,
                        std::uint32_t size) {
    engine::Blob out = {
        static_cast<std::uint8_t>(count),      static_cast<std::uint8_t>(count >> 8),
        static_cast<std::uint8_t>(type),       static_cast<std::uint8_t>(type >> 8),
        static_cast<std::uint8_t>(size),       static_cast<std::uint8_t>(size >> 8),
        static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    out.reserve(out.size() + bmp.size());
    for (const std::uint8_t b : bmp) out.push_back(b);
    return out;
}

TEST(LogoBitmap, HeaderRuleAndFormats) {
    // One red pixel at (3, 2) checks that pixels survive decoding, not only the size.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    picture.setPixelColor(3, 2, QColor(250, 0, 0));
    const engine::Blob bmp = bytesOf(picture, "BMP");
    // n is the size the header must state: the BMP's own byte count, not counting the 8 header
    // bytes.
    const auto n = static_cast<std::uint32_t>(bmp.size());

    struct Case {
        const char* name;
        engine::Blob blob;
        bool loads;
    };
    // Only a plain BMP, or one behind a header with count 1, type 0x0100 and the exact size,
    // loads; a short or empty blob is refused, and so are PNG and JPEG even though Qt could decode
    // them.
    const Case cases[] = {
        {"plain BMP file", bmp, true},
        {"8-byte header", withHeader(bmp, 1, 0x0100, n), true},
        {"header with a wrong count", withHeader(bmp, 2, 0x0100, n), false},
        {"header with a wrong type", withHeader(bmp, 1, 0x0101, n), false},
        {"header with a wrong size", withHeader(bmp, 1, 0x0100, n + 1), false},
        {"shorter than 8 bytes", engine::Blob{'B', 'M', 0, 0, 0}, false},
        {"empty", engine::Blob{}, false},
        {"PNG", bytesOf(picture, "PNG"), false},
        {"JPEG", bytesOf(picture, "JPG"), false},
    };
    for (const auto& c : cases) {
        const auto image = host::bitmapFromLogo(c.blob);
        EXPECT_EQ(image.has_value(), c.loads) << c.name;
        // Size and pixel are compared only when a load was expected and happened.
        if (image && c.loads) {
            EXPECT_EQ(image->size(), picture.size()) << c.name;
            EXPECT_EQ(image->pixelColor(3, 2), QColor(250, 0, 0)) << c.name;
        }
    }
}

}  // namespace
