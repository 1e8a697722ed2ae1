#include "host/form_display.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "engine/date_time.h"
#include "host/company_context.h"
#include "host/module_application.h"
#include "base/user_interaction.h"

namespace host {
namespace {

// Ends a local event loop when the form hides (closing a form hides it) or goes away.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

void runModally(QWidget* form) {
    QPointer<QWidget> alive(form);
    form->setWindowModality(Qt::ApplicationModal);
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->exec();
        return;
    }
    QEventLoop loop;
    HideWatcher watcher(loop);
    form->installEventFilter(&watcher);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (alive && form->isVisible()) loop.exec();
    if (alive) form->removeEventFilter(&watcher);
}

}  // namespace

bool clocksAgree(double server, double local) {
    const double threeHours = 0.125;
    return !(server - threeHours > local || server + threeHours < local);
}

void ExibirFormulario(QWidget* Form, bool Modal) {
    // Destroys the form on the way out unless it was shown non-modally.
    struct Destroyer {
        QPointer<QWidget> form;
        ~Destroyer() { delete form.data(); }
    } destroyer{Form};
    const double server = DataHoraServidor();
    const double local = engine::DateTime::nowLocal();
    if (!Modal) {
        Form->show();
        destroyer.form.clear();
        return;
    }
    ModuleApplication::ModalRun run(Form);
    if (!clocksAgree(server, local)) {
        // Over whatever window the user is looking at (the form's owner is never shown).
        base::UserInteraction::current().message(
            QApplication::activeWindow(), base::UserInteraction::MessageKind::Warning,
            QCoreApplication::translate("MessageDialog", "Warning"),
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
            static_cast<int>(base::UserInteraction::Button::Ok));
    } else {
        runModally(Form);
    }
}

}  // namespace host
