#pragma once

#include <QTranslator>
#include <memory>

namespace host {

// The module-wide language switch: 1 Portuguese (the source texts), 2 Spanish, 3 English.
// Changing the active language installs the module's translator for it in the application;
// Qt then sends every widget a LanguageChange event, and forms created later translate their
// texts as they are built. Numbers outside 1 to 3 are kept as the active language and translate
// nothing.
class LanguageDispatcher {
public:
    static constexpr int kPortuguese = 1;
    static constexpr int kSpanish = 2;
    static constexpr int kEnglish = 3;

    LanguageDispatcher();
    ~LanguageDispatcher();  // removes its translator from the application
    LanguageDispatcher(const LanguageDispatcher&) = delete;
    LanguageDispatcher& operator=(const LanguageDispatcher&) = delete;

    int activeLanguage() const { return active_; }
    void setActiveLanguage(int language);
    // "Portuguese", "Spanish", "English"; empty for other numbers.
    static const char* languageName(int language);

private:
    int active_ = kPortuguese;
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace host
