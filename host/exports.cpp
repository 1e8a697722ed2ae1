#include "host/ctbreports.h"
#include "host/entry_arguments.h"
#include "host/module_application.h"

#define CTB_EXPORT __attribute__((visibility("default")))

extern "C" {

CTB_EXPORT void DBSync(void* /*ignored*/, void* database_handle, void* /*ignored2*/) {
    host::ModuleApplication::instance().dbSync(database_handle);
}

CTB_EXPORT void Ex_F_RDemonstrativoResultadoExercicio(void* /*ignored*/, uintptr_t modal,
                                                      void* /*unused*/) {
    host::ModuleApplication::instance().showReport(
        host::ReportForm::DemonstrativoResultadoExercicio, host::modalFromArgument(modal));
}

CTB_EXPORT void Ex_F_RBalancoPatrimonialFinanceiro(void* /*ignored*/, uintptr_t modal,
                                                   void* /*unused*/) {
    host::ModuleApplication::instance().showReport(host::ReportForm::BalancoPatrimonialFinanceiro,
                                                   host::modalFromArgument(modal));
}

CTB_EXPORT void LibExit(void) { host::ModuleApplication::instance().libExit(); }

}  // extern "C"
