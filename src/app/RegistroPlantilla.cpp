/*
 * Converts template index records to and from a fixed 464-byte layout, and reads or writes whole
 * index files as runs of such records. One table of member pointers, offsets and maximum lengths
 * drives both directions, so encoding and decoding share the same description of the six string
 * fields. The flag and the type follow at fixed offsets.
 */
#include "app/RegistroPlantilla.h"

#include "platform/system/Windows1252.h"

#include <QtEndian>

namespace {

// The string fields: offset and most characters.
struct CampoTexto {
    QString TRegistro::*campo;
    int posicion;
    int maximo;
};
// Each field is a length byte at its offset plus up to maximo bytes. NombreTipo spans 0 to 50, so
// NombreFL starts at 51. Notas ends at 455, leaving 456 for the flag and 460 to 463 for the type.
const CampoTexto kCampos[] = {
    {&TRegistro::NombreTipo, 0, 50},      {&TRegistro::NombreFL, 51, 50},    {&TRegistro::NombreFichero, 102, 100},
    {&TRegistro::NombreQuery, 203, 50},   {&TRegistro::NombreMenu, 254, 100}, {&TRegistro::Notas, 355, 100},
};
constexpr int kSeleccionado = 456;
constexpr int kTipo = 460;

} // namespace

ErrorIndicePlantillas::ErrorIndicePlantillas(const QString &Mensaje) : std::runtime_error(Mensaje.toStdString()) {}

QByteArray TRegistro::codificar() const
{
    QByteArray bytes(Tamano, '\0');
    for (const CampoTexto &c : kCampos) {
        // Windows-1252 has one byte per character, so cutting to maximo characters keeps the
        // encoded bytes inside the field.
        const QString texto = (this->*c.campo).left(c.maximo);
        QChar falta;
        const auto codificado = windows1252::encode(texto, &falta);
        if (!codificado)
            throw ErrorIndicePlantillas(
                QStringLiteral("El carácter \"%1\" de \"%2\" no se puede escribir en el índice.").arg(falta).arg(texto));
        bytes[c.posicion] = char(codificado->size());
        bytes.replace(c.posicion + 1, int(codificado->size()), *codificado);
    }
    bytes[kSeleccionado] = Seleccionado ? 1 : 0;
    qToLittleEndian<qint32>(Tipo, bytes.data() + kTipo);
    return bytes;
}

TRegistro TRegistro::decodificar(const QByteArray &Bytes)
{
    if (Bytes.size() != Tamano)
        throw ErrorIndicePlantillas(QStringLiteral("registro incompleto de %1 bytes").arg(Bytes.size()));
    TRegistro r;
    for (const CampoTexto &c : kCampos) {
        // Read as unsigned, so length bytes from 128 to 255 count as large and fail the check
        // instead of turning negative.
        const int largo = quint8(Bytes[c.posicion]);
        if (largo > c.maximo)
            throw ErrorIndicePlantillas(QStringLiteral("registro dañado"));
        r.*c.campo = windows1252::decode(Bytes.mid(c.posicion + 1, largo));
    }
    r.Seleccionado = Bytes[kSeleccionado] == 1;
    r.Tipo = qFromLittleEndian<qint32>(Bytes.constData() + kTipo);
    return r;
}

QList<TRegistro> LeerIndicePlantillas(const QByteArray &Contenido, QStringList &Errores)
{
    QList<TRegistro> registros;
    // A trailing piece shorter than 464 bytes still gets its own number and is reported as
    // incomplete.
    for (int posicion = 0, numero = 1; posicion < Contenido.size(); posicion += TRegistro::Tamano, ++numero) {
        try {
            registros.append(TRegistro::decodificar(Contenido.mid(posicion, TRegistro::Tamano)));
        } catch (const ErrorIndicePlantillas &e) {
            Errores.append(QStringLiteral("Registro %1: %2").arg(numero).arg(QString::fromUtf8(e.what())));
        }
    }
    return registros;
}

QByteArray EscribirIndicePlantillas(const QList<TRegistro> &Registros)
{
    QByteArray contenido;
    for (const TRegistro &r : Registros)
        contenido += r.codificar();
    return contenido;
}
