// Qt's own Russian texts: the standard dialogs and buttons speak the program's language.
#pragma once

// Loads Qt's Russian translations (the open and save dialogs, the standard buttons, the context menus of fields)
// from Qt's translations folder, once for the application. False when they are not installed; the platform's
// dialogs then stay in English and everything else works.
bool LoadQtTranslations();
