// Installs the dialect's translator in the embedded driver when libctbengine.so loads.

#include <memory>

#include "engine/dialect/oracle_translator.h"

namespace {

struct TranslatorRegistrar {
    TranslatorRegistrar() {
        engine::sqlite::setStatementTranslator(
            std::make_shared<engine::dialect::OracleTranslator>());
    }
};

const TranslatorRegistrar registrar;

}  // namespace
