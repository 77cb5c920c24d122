#include "app/Varios.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

// The settings of a key "\Software\<organisation>\<application>[\group...]"
// among the machine's settings: the registry's machine root on Windows, an
// ini file of the system's configuration elsewhere. nullptr for any other
// form of key.
std::unique_ptr<QSettings> abrirClave(const QString &Path)
{
    const QStringList partes = Path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (partes.size() < 3 || partes[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0)
        return nullptr;
#ifdef Q_OS_WIN
    const QSettings::Format formato = QSettings::NativeFormat;
#else
    const QSettings::Format formato = QSettings::IniFormat;
#endif
    auto ajustes = std::make_unique<QSettings>(formato, QSettings::SystemScope, partes[1], partes[2]);
    // Only this key's own values, not a wider fallback.
    ajustes->setFallbacksEnabled(false);
    if (partes.size() > 3)
        ajustes->beginGroup(partes.mid(3).join(QLatin1Char('/')));
    return ajustes;
}

} // namespace

// --- Settings ---

QVariant LeerClaveRegistroWindows(const QString &Path, const QString &Clave)
{
    const std::unique_ptr<QSettings> ajustes = abrirClave(Path);
    if (!ajustes || !ajustes->contains(Clave))
        return {};
    const QVariant valor = ajustes->value(Clave);
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return valor.toInt();
    case QMetaType::QString: {
        // An ini file keeps no kinds: a whole number there was written as one.
#ifndef Q_OS_WIN
        bool entero = false;
        const int numero = valor.toString().toInt(&entero);
        if (entero)
            return numero;
#endif
        return valor.toString();
    }
    default:
        return {};
    }
}

QString UbicacionClaveRegistro(const QString &Path)
{
    const std::unique_ptr<QSettings> ajustes = abrirClave(Path);
    if (!ajustes)
        return Path;
#ifdef Q_OS_WIN
    return ajustes->fileName();
#else
    const QString seccion = ajustes->group().isEmpty() ? QStringLiteral("General") : ajustes->group();
    return QStringLiteral("%1, sección [%2]").arg(QDir::toNativeSeparators(ajustes->fileName()), seccion);
#endif
}

void GuardarClaveRegistro(const QString &Path, const QString &Clave, const QVariant &Valor, TRegDataType Tipo)
{
    const std::unique_ptr<QSettings> ajustes = abrirClave(Path);
    if (!ajustes || !ajustes->isWritable())
        return;
    ajustes->setValue(Clave, Tipo == rdInteger ? QVariant(Valor.toInt()) : QVariant(Valor.toString()));
    ajustes->sync();
}
