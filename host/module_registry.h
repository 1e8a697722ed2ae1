#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <utility>

namespace host {

// The long-lived dialogs the start-up creates, in the order it creates them.
enum class LongLivedDialog {
    PesquisaGlobal,
    PesquisaGlobal2,
    PesquisaGlobal5,
    PesquisaGlobal5Report,
    Erro,
};
inline constexpr int kLongLivedDialogCount = 5;

// The report forms the host can open.
enum class ReportForm {
    DemonstrativoResultadoExercicio,
    BalancoPatrimonialFinanceiro,
};
inline constexpr int kReportFormCount = 2;

// Where the folders of the module plug their windows into the start-up and the exports. Each
// folder registers its factories from a static object in its own sources (the module links its
// parts whole); the start-up and the exports create what is registered. Header-only, so that a
// folder registering here does not link against the host part.
class ModuleRegistry {
public:
    // Creates a window owned by `owner` (the module's hidden main window).
    using WidgetFactory = std::function<QWidget*(QWidget* owner)>;
    // The error dialog's exception handler, given the instance the start-up created.
    using Translator = std::function<void(QWidget* dialog, const std::exception& e)>;

    static void registerDialog(LongLivedDialog which, WidgetFactory factory) {
        state().dialogs[static_cast<int>(which)] = std::move(factory);
    }
    static const WidgetFactory& dialogFactory(LongLivedDialog which) {
        return state().dialogs[static_cast<int>(which)];
    }

    // The error dialog's `Translate`, installed as the exception handler by DBSync.
    static void registerErrorTranslator(Translator translate) {
        state().translate = std::move(translate);
    }
    static const Translator& errorTranslator() { return state().translate; }

    static void registerReportForm(ReportForm which, WidgetFactory factory) {
        state().reports[static_cast<int>(which)] = std::move(factory);
    }
    static const WidgetFactory& reportFormFactory(ReportForm which) {
        return state().reports[static_cast<int>(which)];
    }
    // The module-wide reference to the latest instance of a report form (null once destroyed).
    // The entry point sets it once the factory returns; a form whose own creation code needs the
    // reference already may set it first thing in its constructor.
    static QPointer<QWidget>& latestReportForm(ReportForm which) {
        return state().latest[static_cast<int>(which)];
    }

private:
    struct State {
        std::array<WidgetFactory, kLongLivedDialogCount> dialogs;
        Translator translate;
        std::array<WidgetFactory, kReportFormCount> reports;
        std::array<QPointer<QWidget>, kReportFormCount> latest;
    };
    static State& state() {
        static State s;
        return s;
    }
};

// Runs a registration at load: `static const host::Registration r([] { ... });`
struct Registration {
    explicit Registration(const std::function<void()>& f) { f(); }
};

}  // namespace host
