#include "host/language_dispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace host {
namespace {

const char* qmFile(int language) {
    switch (language) {
        case LanguageDispatcher::kPortuguese:
            return ":/ctbreports/i18n/ctbreports_pt.qm";
        case LanguageDispatcher::kSpanish:
            return ":/ctbreports/i18n/ctbreports_es.qm";
        case LanguageDispatcher::kEnglish:
            return ":/ctbreports/i18n/ctbreports_en.qm";
        default:
            return nullptr;
    }
}

const char* qtCatalogue(int language) {
    switch (language) {
        case LanguageDispatcher::kPortuguese:
            return "qtbase_pt_BR";
        case LanguageDispatcher::kSpanish:
            return "qtbase_es";
        case LanguageDispatcher::kEnglish:
            return "qtbase_en";
        default:
            return nullptr;
    }
}

QString& catalogueFolder() {
    static QString folder;
    return folder;
}

std::unique_ptr<QTranslator> loaded(const char* file, const QString& folder) {
    if (!file) return nullptr;
    auto t = std::make_unique<QTranslator>();
    // A missing table leaves the source texts; the language number still changes.
    if (!t->load(QString::fromLatin1(file), folder)) return nullptr;
    return t;
}

}  // namespace

LanguageDispatcher::LanguageDispatcher() { apply(kPortuguese); }

LanguageDispatcher::~LanguageDispatcher() {
    if (!QCoreApplication::instance()) return;
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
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

QString LanguageDispatcher::qtCatalogueFolder() {
    return catalogueFolder().isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                       : catalogueFolder();
}

void LanguageDispatcher::setQtCatalogueFolder(const QString& folder) { catalogueFolder() = folder; }

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language == active_) return;
    apply(language);
}

void LanguageDispatcher::apply(int language) {
    active_ = language;
    std::unique_ptr<QTranslator> qt = loaded(qtCatalogue(language), qtCatalogueFolder());
    std::unique_ptr<QTranslator> own = loaded(qmFile(language), QString());
    if (QCoreApplication::instance()) {
        if (translator_) QCoreApplication::removeTranslator(translator_.get());
        if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    }
    qtTranslator_ = std::move(qt);
    translator_ = std::move(own);
    if (!QCoreApplication::instance()) return;
    // The one installed last is asked first: the module's texts win over Qt's catalogue.
    if (qtTranslator_) QCoreApplication::installTranslator(qtTranslator_.get());
    if (translator_) QCoreApplication::installTranslator(translator_.get());
}

}  // namespace host
