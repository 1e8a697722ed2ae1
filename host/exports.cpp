#include "host/ctbreports.h"
#include "host/module_application.h"

#define CTB_EXPORT __attribute__((visibility("default")))

namespace {
bool modalFlag(uintptr_t modal) { return (modal & 0xFFu) != 0; }
}  // namespace

extern "C" {

CTB_EXPORT void DBSync(void* /*ignored*/, void* database_handle, void* /*ignored2*/) {
    host::ModuleApplication::instance().dbSync(database_handle);
}

CTB_EXPORT void Ex_F_RDemonstrativoResultadoExercicio(void* /*ignored*/, uintptr_t modal,
                                                      void* /*unused*/) {
    host::ModuleApplication::instance().showReport(
        host::ReportForm::DemonstrativoResultadoExercicio, modalFlag(modal));
}

CTB_EXPORT void Ex_F_RBalancoPatrimonialFinanceiro(void* /*ignored*/, uintptr_t modal,
                                                   void* /*unused*/) {
    host::ModuleApplication::instance().showReport(host::ReportForm::BalancoPatrimonialFinanceiro,
                                                   modalFlag(modal));
}

CTB_EXPORT void LibExit(void) { host::ModuleApplication::instance().libExit(); }

}  // extern "C"
