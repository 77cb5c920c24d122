/*
 * Writes a filing file to two places and undoes what it can when a step fails: the main file goes
 * under the program folder and a copy goes in the agency folder. EscribirFicherosXml confirms the
 * copy before the main file, and if the main file fails it puts the copy back from the bytes read
 * beforehand. FicherosXmlAnteriores saves both files when built, and Restaurar brings them back
 * and gathers every failure. The other helpers copy a file, read its bytes, compare the agency
 * copy with a document, and rewrite or remove that copy.
 */
#include "modelo390/engine/DestinosFicheroXml.h"

#include "platform/system/ErrorFicheroAgencia.h"
#include "platform/system/FicheroAgencia.h"
#include "platform/system/KeptFile.h"
#include "platform/system/Places.h"

#include <QFile>

#include <exception>
#include <optional>

namespace {

// The file's bytes, none when there is no file. ErrorFicheroAgencia when it
// is there and cannot be read (it could not be put back).
std::optional<QByteArray> contenidoAnterior(const QString &Ruta)
{
    // No file gives no bytes, so restaurar removes the new file instead of rewriting one.
    if (!QFile::exists(Ruta))
        return std::nullopt;
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorFicheroAgencia(QStringLiteral("No se puede leer el fichero %1: %2").arg(Ruta, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErrorFicheroAgencia(QStringLiteral("No se puede leer el fichero %1: %2").arg(Ruta, f.errorString()));
    return bytes;
}

// Puts the earlier file back as it was, or removes a file that was not
// there; the caller reports its own error whatever this achieves.
void restaurar(const QString &Ruta, const std::optional<QByteArray> &Anterior) noexcept
{
    try {
        if (Anterior) {
            // The earlier bytes go back through FicheroAgencia, the same way the new file was
            // written.
            FicheroAgencia fichero(Ruta, *Anterior);
            fichero.Confirmar();
        } else {
            QFile::remove(Ruta);
        }
    } catch (...) {
    }
}

} // namespace

DestinosFicheroXml DestinosXml(const QString &Carpeta, const QString &Nombre)
{
    // Both files share the name; only the folder differs.
    return {places::fileInFolder(places::programFolder() + Carpeta, Nombre),
            places::fileInFolder(places::aeatFolder(), Nombre)};
}

void EscribirFicherosXml(const DestinosFicheroXml &Destinos, const QByteArray &Principal, const QByteArray &Copia)
{
    // The copy is named first: should the main file then fail, only the
    // copy, which can be made again, has to be put back.
    FicheroAgencia principal(Destinos.Principal, Principal);
    FicheroAgencia copia(Destinos.Copia, Copia);
    // The earlier copy is read before the copy is confirmed, so a failing main file can restore
    // it. If that earlier copy cannot be read, ErrorFicheroAgencia is thrown before either
    // Confirmar runs.
    const std::optional<QByteArray> copiaAnterior = contenidoAnterior(Destinos.Copia);
    copia.Confirmar();
    try {
        principal.Confirmar();
    } catch (...) {
        restaurar(Destinos.Copia, copiaAnterior);
        // The main file's own error goes on unchanged, whatever the restore achieved.
        throw;
    }
}

namespace {

std::unique_ptr<KeptFile> guardar(const QString &Ruta)
{
    try {
        return std::make_unique<KeptFile>(Ruta);
    } catch (const FileWriteError &e) {
        // Only FileWriteError becomes ErrorFicheroAgencia; any other exception passes through
        // unchanged.
        throw ErrorFicheroAgencia(QString::fromUtf8(e.what()));
    }
}

} // namespace

FicherosXmlAnteriores::FicherosXmlAnteriores(const DestinosFicheroXml &Destinos)
    : m_principal(guardar(Destinos.Principal)), m_copia(guardar(Destinos.Copia))
{
}

FicherosXmlAnteriores::~FicherosXmlAnteriores() = default;

FicherosXmlAnteriores::Restauracion FicherosXmlAnteriores::Restaurar() noexcept
{
    // Each flag changes only through its own file's failure, and the two restores run apart, so a
    // failed main file does not stop the copy being restored.
    Restauracion r;
    const auto motivo = [&r](const std::exception &e) {
        // Messages are joined with CRLF, the main file's first.
        r.Motivos += (r.Motivos.isEmpty() ? QString() : QStringLiteral("\r\n")) + QString::fromUtf8(e.what());
    };
    try {
        m_principal->restore();
    } catch (const std::exception &e) {
        r.PrincipalDevuelto = false;
        motivo(e);
    }
    try {
        m_copia->restore();
    } catch (const std::exception &e) {
        r.CopiaDevuelta = false;
        motivo(e);
        // A copy that cannot be restored is removed instead, and CopiaRetirada records whether the
        // removal succeeded.
        r.CopiaRetirada = QFile::remove(m_copia->path());
    }
    return r;
}

// An empty text means success; otherwise the text gives the reason.
QString CopiarFicheroXml(const QString &Origen, const QString &Destino)
{
    QFile origen(Origen);
    if (!origen.open(QIODevice::ReadOnly))
        return QStringLiteral("no se puede leer %1: %2").arg(Origen, origen.errorString());
    const QByteArray bytes = origen.readAll();
    if (origen.error() != QFileDevice::NoError)
        return QStringLiteral("no se puede leer %1: %2").arg(Origen, origen.errorString());
    try {
        FicheroAgencia copia(Destino, bytes);
        copia.Confirmar();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// No bytes both for a missing file and for one that cannot be read.
std::optional<QByteArray> BytesFicheroXml(const QString &Ruta)
{
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool CopiaXmlDistinta(const QString &Copia, const std::optional<QByteArray> &Documento)
{
    QFile f(Copia);
    if (!f.exists())
        return false;
    // No copy on disk counts as not different. A copy counts as different when there is no
    // document to compare, when it cannot be opened, or when its bytes differ.
    return !Documento || !f.open(QIODevice::ReadOnly) || f.readAll() != *Documento;
}

RevisionCopiaXml ReponerCopiaXml(const QString &Copia, const std::optional<QByteArray> &Documento)
{
    RevisionCopiaXml revision;
    // With a document the copy is rewritten. If that fails, the reason is kept and the copy is
    // removed instead.
    if (Documento) {
        try {
            FicheroAgencia copia(Copia, *Documento);
            copia.Confirmar();
            revision.Estado = CopiaXmlRevisada::Repuesta;
            return revision;
        } catch (const std::exception &e) {
            revision.Motivo = QString::fromUtf8(e.what());
        }
    }
    // Retirada when no copy is left, either because none was there or because removing it
    // succeeded; SinRetirar when the removal failed.
    revision.Estado =
        !QFile::exists(Copia) || QFile::remove(Copia) ? CopiaXmlRevisada::Retirada : CopiaXmlRevisada::SinRetirar;
    return revision;
}
