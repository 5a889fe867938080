/*
 * Loads one translation file and registers it with the application, giving nullptr if either step
 * fails.
 */
#include "app/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallToolkitTranslations(QCoreApplication& application, const QString& folder) {
    auto* translator = new QTranslator(&application);
    // Czech whatever the user's locale: the program speaks nothing else.
    if (!translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        // Deleted here because the application, as its parent, would otherwise keep the unused
        // translator until exit.
        delete translator;
        return nullptr;
    }
    return translator;
}
