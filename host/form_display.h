#pragma once

class QWidget;

namespace host {

// True when the server's and the workstation's clocks (day counts) are at most three hours apart;
// exactly three hours passes.
bool clocksAgree(double server, double local);

// Shows a report form. Non-modal: shows it and returns at once; the form lives on (closing hides
// it). Modal: after the clock check runs it until it closes; destroys it in every case, also when
// the check refuses it. A failure while reading the server's clock destroys the form unshown and
// leaves here.
void ExibirFormulario(QWidget* Form, bool Modal);

}  // namespace host
