#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "host/company_context.h"
#include "host/control_localizer.h"
#include "host/data_module_library.h"
#include "host/language_dispatcher.h"

namespace {

QString tr5(const char* source) { return QCoreApplication::translate("TF_Print_Form5", source); }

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
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    struct Case {
        int language;
        const char* visualiza;
        const char* sair;
        const char* hint;
    };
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
        host::LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(3);
        QCoreApplication::processEvents();
        EXPECT_GE(widget.changes, 1);
        const int afterFirst = widget.changes;
        dispatcher.setActiveLanguage(3);  // the same language again changes nothing
        QCoreApplication::processEvents();
        EXPECT_EQ(widget.changes, afterFirst);
    }
    EXPECT_EQ(tr5("&Visualiza"), "&Visualiza");
}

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
    localizer.setLanguageIndex(1);
    EXPECT_EQ(localizer.translate("QLineEdit", "&Copy", nullptr, -1), "&Copiar (es)");
    EXPECT_EQ(localizer.translate("QTextEdit", "Select All", nullptr, -1), "Seleccionar todo");
    EXPECT_EQ(localizer.translate("QLineEdit", "Paste", nullptr, -1), "");
    localizer.setLanguageIndex(5);
    EXPECT_EQ(localizer.languageIndex(), 1);

    host::ControlLocalizer single;
    ASSERT_TRUE(single.loadFromText("[Only]\nQLineEdit::&Copy=Kopie\n"));
    single.setLanguageIndex(1);
    EXPECT_EQ(single.languageIndex(), 0);
    EXPECT_EQ(single.translate("QLineEdit", "&Copy", nullptr, -1), "Kopie");
}

TEST(ControlLocalizer, FileBesideTheExecutableIsLoadedAndActivated) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "ctb_localizer_dir";
    fs::create_directories(dir);
    { std::ofstream(dir / "traducaodevexpress.ini") << kIni; }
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
        host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), empty.string());
        EXPECT_FALSE(dm.localizer().active());
    }
    // A folder where the file should be is not readable as one.
    fs::create_directories(empty / "traducaodevexpress.ini");
    {
        host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), empty.string());
        EXPECT_FALSE(dm.localizer().active());
    }
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copy");
    fs::remove_all(empty);
}

engine::Blob bytesOf(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return engine::Blob(data.begin(), data.end());
}

engine::Blob withHeader(engine::Blob bmp, std::uint16_t count, std::uint16_t type,
                        std::uint32_t size) {
    engine::Blob out = {
        static_cast<std::uint8_t>(count),      static_cast<std::uint8_t>(count >> 8),
        static_cast<std::uint8_t>(type),       static_cast<std::uint8_t>(type >> 8),
        static_cast<std::uint8_t>(size),       static_cast<std::uint8_t>(size >> 8),
        static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    out.insert(out.end(), bmp.begin(), bmp.end());
    return out;
}

TEST(LogoBitmap, HeaderRuleAndFormats) {
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    picture.setPixelColor(3, 2, QColor(250, 0, 0));
    const engine::Blob bmp = bytesOf(picture, "BMP");
    const auto n = static_cast<std::uint32_t>(bmp.size());

    struct Case {
        const char* name;
        engine::Blob blob;
        bool loads;
    };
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
        if (image && c.loads) {
            EXPECT_EQ(image->size(), picture.size()) << c.name;
            EXPECT_EQ(image->pixelColor(3, 2), QColor(250, 0, 0)) << c.name;
        }
    }
}

}  // namespace
