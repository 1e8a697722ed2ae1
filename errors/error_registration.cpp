#include "errors/error_registration.h"

#include <QWidget>

#include "errors/erro.h"
#include "host/module_registry.h"

void registerErrorDialog() {
    host::ModuleRegistry::registerDialog(host::LongLivedDialog::Erro,
                                         [](QWidget* owner) { return new TF_Erro(owner); });
    host::ModuleRegistry::registerErrorTranslator([](QWidget* dialog, const std::exception& e) {
        if (auto* erro = qobject_cast<TF_Erro*>(dialog)) erro->Translate(dialog, e);
    });
}

namespace {

const host::Registration registration([] { registerErrorDialog(); });

}  // namespace
