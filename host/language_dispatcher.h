#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

namespace host {

// The module-wide language switch: 1 Portuguese (the source texts), 2 Spanish, 3 English.
// The active language installs two translators in the application: Qt's own catalogue of that
// language (print dialog, edit menus and the other texts of Qt's controls) and, above it, the
// module's, which also fixes the captions of the standard message-dialog buttons. Qt then sends
// every widget a LanguageChange event, and forms created later translate their texts as they are
// built. Numbers outside 1 to 3 are kept as the active language and translate nothing.
class LanguageDispatcher {
public:
    static constexpr int kPortuguese = 1;
    static constexpr int kSpanish = 2;
    static constexpr int kEnglish = 3;

    // Installs the Portuguese translators.
    LanguageDispatcher();
    ~LanguageDispatcher();  // removes its translators from the application
    LanguageDispatcher(const LanguageDispatcher&) = delete;
    LanguageDispatcher& operator=(const LanguageDispatcher&) = delete;

    int activeLanguage() const { return active_; }
    void setActiveLanguage(int language);
    // "Portuguese", "Spanish", "English"; empty for other numbers.
    static const char* languageName(int language);
    // The folder Qt's own catalogues are read from (Qt's translations folder unless set, as
    // tests do).
    static QString qtCatalogueFolder();
    static void setQtCatalogueFolder(const QString& folder);
    // Whether Qt's catalogue of the active language was found and installed.
    bool qtCatalogueLoaded() const { return qtTranslator_ != nullptr; }

private:
    void apply(int language);

    int active_ = kPortuguese;
    std::unique_ptr<QTranslator> qtTranslator_;
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace host
