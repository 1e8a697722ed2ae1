#include "host/language_dispatcher.h"

#include <QCoreApplication>

namespace host {
namespace {

const char* qmFile(int language) {
    switch (language) {
        case LanguageDispatcher::kSpanish:
            return ":/ctbreports/i18n/ctbreports_es.qm";
        case LanguageDispatcher::kEnglish:
            return ":/ctbreports/i18n/ctbreports_en.qm";
        default:
            return nullptr;
    }
}

}  // namespace

LanguageDispatcher::LanguageDispatcher() = default;

LanguageDispatcher::~LanguageDispatcher() {
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
}

const char* LanguageDispatcher::languageName(int language) {
    switch (language) {
        case kPortuguese:
            return "Portuguese";
        case kSpanish:
            return "Spanish";
        case kEnglish:
            return "English";
        default:
            return "";
    }
}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language == active_) return;
    active_ = language;
    std::unique_ptr<QTranslator> next;
    if (const char* file = qmFile(language)) {
        next = std::make_unique<QTranslator>();
        // A missing table leaves the source texts; the language number still changes.
        if (!next->load(QString::fromLatin1(file))) next.reset();
    }
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    translator_ = std::move(next);
    if (translator_) QCoreApplication::installTranslator(translator_.get());
}

}  // namespace host
