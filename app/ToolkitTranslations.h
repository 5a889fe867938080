#pragma once
// Qt's own texts (the edit fields' context menu, the standard buttons) in Czech,
// as the program's texts are.
#include <QLibraryInfo>
#include <QString>

class QCoreApplication;
class QTranslator;

// Installs Qt's Czech translation from the folder when it is there (Debian's
// qt6-translations-l10n); without it Qt's texts stay as they are and the program
// starts all the same. The translator belongs to the application; nullptr when
// none was found.
QTranslator* InstallToolkitTranslations(QCoreApplication& application,
                                        const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
