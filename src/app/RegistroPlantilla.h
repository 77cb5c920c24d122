#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// An index file of templates that cannot be read or written.
class ErrorIndicePlantillas : public std::runtime_error {
public:
    explicit ErrorIndicePlantillas(const QString &Mensaje);
};

// One record of the template index files "Formularios.QRX" and
// "Listados.QRX": 464 bytes, six strings of one length byte and their
// characters in the ANSI code page, the selected flag and the template
// type, little-endian. The template export writes them; the upgrade's
// template import reads them back with the same codec.
struct TRegistro {
    QString NombreTipo;
    QString NombreFL;
    QString NombreFichero;
    QString NombreQuery;
    QString NombreMenu;
    QString Notas;
    bool Seleccionado = false;
    qint32 Tipo = 0;

    static constexpr int Tamano = 464;

    // Texts longer than their field are cut to it; a character the code page
    // lacks is an ErrorIndicePlantillas. The bytes without meaning are zero.
    QByteArray codificar() const;
    // ErrorIndicePlantillas for a record of another size or with a length
    // byte beyond its field.
    static TRegistro decodificar(const QByteArray &Bytes);
};

// The records of an index file in file order. Each record that cannot be
// read (a damaged one, a short one at the end) gives its error in Errores
// and is left out.
QList<TRegistro> LeerIndicePlantillas(const QByteArray &Contenido, QStringList &Errores);
QByteArray EscribirIndicePlantillas(const QList<TRegistro> &Registros);
