/*
 * Installs the translation and the user-interface hooks before building the window, then runs the
 * event loop until the dialog finishes.
 */
#include <QApplication>

#include "app/MainKonv.h"
#include "app/QtUiHooks.h"
#include "app/ToolkitTranslations.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    InstallToolkitTranslations(application);
    InstallQtUiHooks();

    TMainKonvDlg MainKonvDlg;
    // Closing the main window ends the program.
    QObject::connect(&MainKonvDlg, &QDialog::finished, &application, &QCoreApplication::quit);
    MainKonvDlg.show();
    return application.exec();
}
