#include <algorithm>
#include <cstring>
#include <string>

#include "host/batch_render.h"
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

CTB_EXPORT int RenderReport(const ctb_render_request* request, char* message, size_t message_size) {
    host::BatchRender::Result result;
    if (!request) {
        result.message = "Nenhum pedido de relatório.";
    } else {
        const auto text = [](const char* s) { return QString::fromUtf8(s ? s : ""); };
        host::BatchRender::Request r;
        r.report = text(request->report);
        r.company = request->company;
        r.baseDate = text(request->base_date);
        r.costObjects = request->cost_objects != 0;
        r.outputs.push_back({text(request->format), text(request->output_file)});
        if (request->more_outputs)
            for (std::size_t i = 0; i < request->more_output_count; ++i)
                r.outputs.push_back({text(request->more_outputs[i].format),
                                     text(request->more_outputs[i].output_file)});
        result = host::BatchRender::run(host::ModuleApplication::instance(), r);
    }
    if (message && message_size > 0) {
        const std::size_t n = std::min(result.message.size(), message_size - 1);
        std::memcpy(message, result.message.data(), n);
        message[n] = '\0';
    }
    return result.status;
}

}  // extern "C"
