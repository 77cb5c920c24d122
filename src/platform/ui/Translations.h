#pragma once

namespace ui {

// Loads Qt's own Spanish texts (standard buttons, print and file dialogs,
// the XML reader's messages) into the application, from Qt's translations
// folder. False when they are not installed: Qt then speaks English.
bool installSpanishQtTranslations();

} // namespace ui
