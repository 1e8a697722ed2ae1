#pragma once

// Registers the error dialog with the module's start-up and its Translate as the exception
// handler DBSync installs. Runs by itself when the module is loaded; harmless twice.
void registerErrorDialog();
