#pragma once

#include <QTranslator>
#include <map>
#include <string>
#include <vector>

namespace host {

// Translates the texts that Qt's own controls show (grid, editor and date-edit menus, standard
// buttons) from an INI translation file: one [section] per language, lines KEY=VALUE, a value
// optionally in double quotes. A key is either "Context::Source text" (Qt's translation context,
// usually the control's class) or the bare source text, which then matches in every context.
// Once active, it is installed in the application as a translator.
class ControlLocalizer : public QTranslator {
public:
    ControlLocalizer();
    ~ControlLocalizer() override;

    // Reads the file; false (and nothing loaded) when it is missing or unreadable.
    bool loadFromFile(const std::string& path);
    bool loadFromText(const std::string& text);
    const std::vector<std::string>& languages() const { return languages_; }
    // Selects a language of the file by index from 0, limited to the last one; -1 when none.
    void setLanguageIndex(int index);
    int languageIndex() const { return index_; }
    // Installs the translator in the application (once).
    void activate();
    bool active() const { return active_; }
    // Installs it again, so that it is asked before translators installed since (the language's
    // catalogues): the file's texts win over Qt's own.
    void keepOnTop();

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override;

private:
    std::vector<std::string> languages_;
    std::vector<std::map<std::string, std::string>> tables_;
    int index_ = -1;
    bool active_ = false;
};

}  // namespace host
