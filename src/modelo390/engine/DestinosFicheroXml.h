#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class KeptFile;

// The two places of an XML filing file, shared by every layout: the program's
// own file in a folder below the program folder (which must exist), and the
// agency's copy in the agency folder (Places).
struct DestinosFicheroXml {
    QString Principal;
    QString Copia;
};

// Carpeta is relative to the program folder ("Mod_Oficiales/Modelo390").
// PlaceError when Nombre would leave either folder or the agency folder
// cannot be created.
DestinosFicheroXml DestinosXml(const QString &Carpeta, const QString &Nombre);

// Writes the two files, each replaced whole: both are whole on disk before
// either takes its name. On any failure (ErrorFicheroAgencia) both are left
// as they were, an earlier file kept or a new one not made.
void EscribirFicherosXml(const DestinosFicheroXml &Destinos, const QByteArray &Principal, const QByteArray &Copia);

// The two files as they are before a writing, kept to be put back should
// what has to follow it fail; put back by renaming, they need no new space
// on the disk. ErrorFicheroAgencia when one is there and cannot be kept.
class FicherosXmlAnteriores {
public:
    explicit FicherosXmlAnteriores(const DestinosFicheroXml &Destinos);
    ~FicherosXmlAnteriores();
    // Puts them back as they were (a file that was not there is removed);
    // a copy that cannot be put back is removed.
    struct Restauracion {
        QString Motivos; // with the system's reason; empty when both went back
        bool PrincipalDevuelto = true;
        bool CopiaDevuelta = true;
        bool CopiaRetirada = false; // not put back, but removed
    };
    Restauracion Restaurar() noexcept;

private:
    std::unique_ptr<KeptFile> m_principal;
    std::unique_ptr<KeptFile> m_copia;
};

// Copies Origen over Destino, which is replaced whole or left as it was
// (temporary file and rename). The reason when it could not, empty on success.
QString CopiarFicheroXml(const QString &Origen, const QString &Destino);

// What an opening did with an agency copy that was not what it should hold.
enum class CopiaXmlRevisada {
    Igual,      // it held it (or there is none): nothing done
    Repuesta,   // written again with what it should hold
    Retirada,   // removed: there was nothing to put back, or it could not be written
    SinRetirar, // neither written again nor removed
};
struct RevisionCopiaXml {
    CopiaXmlRevisada Estado = CopiaXmlRevisada::Igual;
    // Why it could not be written again, when it was not.
    QString Motivo;
};

// A file's bytes; none when it is not there or cannot be read.
std::optional<QByteArray> BytesFicheroXml(const QString &Ruta);

// Whether the agency copy is there and is not Documento (the stored file's
// bytes; none when there is no stored file, and then any copy is not it).
bool CopiaXmlDistinta(const QString &Copia, const std::optional<QByteArray> &Documento);

// Puts Documento in Copia, replaced whole; with no Documento, or when it
// cannot be written, Copia is withdrawn so that no return that is not the
// stored one is left to be filed. The caller holds the return: no
// confirmation writes Copia meanwhile.
RevisionCopiaXml ReponerCopiaXml(const QString &Copia, const std::optional<QByteArray> &Documento);
