/*
 * Installs Qt's own translation for the system locale, at most once per application object: the
 * translator, a named child of that object, marks the work as done. If loading fails the child is
 * deleted, so a later call tries again.
 */
#include "SystemTranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void useSystemTranslationsOfQt()
{
    static const QString kName = QStringLiteral("tintomatQtTranslations");
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new QTranslator(application);
    translator->setObjectName(kName);
    // For the locale de_DE the parts combine to qtbase_de_DE, then qtbase_de.
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // A translation may name its language's direction; the layout is fixed.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}
