/*
 * Turns the company record into the page-1 values of a new return. ValoresCopiaEmpresa walks the
 * table in its order and skips the rows meant for the other kind of company. It reads each source
 * column through Empresa and shapes the text by the row's Forma. A text is then cut, first to the
 * row's own length and then to the box's limit. The table is built once and handed out by
 * reference.
 */
#include "modelo390/engine/CopiaEmpresaPagina1.h"

#include "app/Mayusculas.h"
#include "app/Telefonos.h"
#include "app/Varios.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"

namespace {

using Para = CopiaEmpresaPagina1::Para;
using Forma = CopiaEmpresaPagina1::Forma;

} // namespace

const std::vector<CopiaEmpresaPagina1> &CopiasEmpresaModelo390()
{
    // Built at the first call and shared afterwards. A column can appear twice, as
    // P1_1_NOMBRE_RAZONSOCIAL_390 does, for a natural person and for an entity, and only one of
    // those rows applies to a company. A source can feed two columns: the province takes the first
    // two characters of the postal code, so "28001" gives "28".
    static const std::vector<CopiaEmpresaPagina1> copias = {
        // A tax id as the file takes it: its letters and digits.
        {Para::Todas, "P1_1_NIF_390", "DNI_EMP", Forma::Nif},
        {Para::Todas, "P1_1_SG_390", "DOMICILIO_SG_EMP", Forma::Mayusculas},
        {Para::Todas, "P1_1_VIAPUBLICA_390", "DOMICILIO_VIAPUBLICA_EMP", Forma::Mayusculas},
        {Para::Todas, "P1_1_NUMERO_390", "DOMICILIO_NUMERO_EMP", Forma::Entero},
        {Para::Todas, "P1_1_ESCALERA_390", "DOMICILIO_ESCALERA_EMP", Forma::Mayusculas},
        {Para::Todas, "P1_1_PISO_390", "DOMICILIO_PISO_EMP", Forma::Entero},
        {Para::Todas, "P1_1_PUERTA_390", "DOMICILIO_PUERTA_EMP", Forma::Mayusculas},
        // A telephone is its nine digits, as the file takes it.
        {Para::Todas, "P1_1_TELEFONO_390", "TELEFONO1_EMP", Forma::Telefono, 9},
        {Para::Todas, "P1_1_CP_190", "CODIGOPOSTAL_EMP", Forma::Mayusculas},
        {Para::Todas, "P1_1_PROVINCIA_190", "CODIGOPOSTAL_EMP", Forma::Tal, 2},
        {Para::Todas, "P1_1_MUNICIPIO_390", "MUNICIPIO_EMP", Forma::Mayusculas},
        // A natural person signs the return himself.
        {Para::Persona, "P1_1_NOMBRE_RAZONSOCIAL_390", "PFISICA_NOMBRE", Forma::Mayusculas, 20},
        {Para::Persona, "P1_1_APELLIDO1_390", "PFISICA_APELLIDOS", Forma::Mayusculas},
        {Para::Persona, "P1_4_PF_REPRE_NIF_390", "REPRESENTANTE_NIF_EMP", Forma::Nif},
        {Para::Persona, "P1_4_PF_REPRE_NOMBRE_390", "PFISICA_NOMBRE", Forma::Mayusculas},
        {Para::Persona, "P1_4_PF_REPRE_APELLIDO1_390", "PFISICA_APELLIDOS", Forma::Mayusculas},
        {Para::Persona, "P1_4_PF_REPRE_SG_390", "REPRESENTANTE_SG_EMP", Forma::Mayusculas},
        {Para::Persona, "P1_4_PF_REPRE_VIAPUBLICA_390", "REPRESENTANTE_VIAPUBLICA_EMP", Forma::Mayusculas},
        {Para::Persona, "P1_4_PF_REPRE_ESCALERA_390", "REPRESENTANTE_ESCALERA_EMP", Forma::Mayusculas},
        {Para::Persona, "P1_4_PF_REPRE_PUERTA_390", "REPRESENTANTE_PUERTA_EMP", Forma::Mayusculas},
        {Para::Persona, "P1_4_PF_REPRE_TELEFONO_390", "REPRESENTANTE_TELEFONO1_EMP", Forma::Telefono},
        {Para::Persona, "P1_4_PF_REPRE_NUMERO_390", "REPRESENTANTE_NUMERO_EMP", Forma::Entero},
        {Para::Persona, "P1_4_PF_REPRE_PISO_390", "REPRESENTANTE_PISO_EMP", Forma::Entero},
        {Para::Persona, "P1_4_PF_REPRE_MUNICIPIO_390", "REPRESENTANTE_MUNICIPIO_EMP", Forma::Mayusculas, 20},
        {Para::Persona, "P1_4_PF_REPRE_PROVINCIA_190", "REPRESENTANTE_PROVINCIA_EMP", Forma::Tal, 15},
        {Para::Persona, "P1_4_PF_REPRE_CP_190", "REPRESENTANTE_CODIGOPOSTAL_EMP", Forma::Tal},
        // An entity: its fiscal name and its first legal representative.
        {Para::Entidad, "P1_1_NOMBRE_RAZONSOCIAL_390", "NOMBREFISCAL_EMP", Forma::Mayusculas},
        {Para::Entidad, "P1_4_PJ_PP_NOMBRE_1_390", "REPRESENTANTE_NOMBREFISCAL_EMP", Forma::Tal, 15},
        {Para::Entidad, "P1_4_PJ_PP_NIF_1_390", "REPRESENTANTE_NIF_EMP", Forma::Nif},
        {Para::Entidad, "P1_4_PJ_NOTARIA_1_390", "HACIENDA_DELEGACION_EMP", Forma::Tal},
        {Para::Entidad, "P1_4_PJ_PROVINCIA_390", "HACIENDA_ADMINISTRACION_EMP", Forma::Mayusculas},
    };
    return copias;
}

std::vector<std::pair<QString, QVariant>> ValoresCopiaEmpresa(
    const std::vector<CopiaEmpresaPagina1> &Copias, const std::function<QString(const QString &)> &Empresa,
    bool Entidad, const std::function<int(const QString &)> &Limite,
    std::vector<std::pair<QString, QString>> *NoCopiados)
{
    std::vector<std::pair<QString, QVariant>> valores;
    for (const CopiaEmpresaPagina1 &c : Copias) {
        // Rows for all companies always apply; a natural person's rows are skipped for an entity,
        // and an entity's rows for a natural person.
        if ((c.para == Para::Persona && Entidad) || (c.para == Para::Entidad && !Entidad))
            continue;
        const QString columna = QString::fromLatin1(c.columna);
        QString texto = Empresa(QString::fromLatin1(c.origen));
        if (c.forma == Forma::Entero) {
            // The trimmed text becomes an int, and QString::toInt gives 0 for text that is no
            // number. No length cut applies, because the value is stored as a number.
            valores.emplace_back(columna, texto.trimmed().toInt());
            continue;
        }
        if (c.forma == Forma::Mayusculas)
            texto = MayusculasAZ(texto);
        else if (c.forma == Forma::Telefono) {
            // A text that TelefonoNacional does not take is recorded in NoCopiados as the company
            // had it, and the column is still written, empty.
            const std::optional<QString> telefono = TelefonoNacional(texto);
            if (!telefono && NoCopiados)
                NoCopiados->emplace_back(columna, texto);
            texto = telefono.value_or(QString());
        }
        else if (c.forma == Forma::Nif)
            texto = LetrasYCifrasNif(texto);
        // The row's own length applies first and the box's limit second, so the shorter wins: a
        // representative's municipality keeps 20 characters, or 15 if its box keeps only 15.
        if (c.largo > 0)
            texto = texto.left(c.largo);
        // Without Limite, or with a limit of 0 or less, the text keeps what the row's length left.
        if (const int limite = Limite ? Limite(columna) : 0; limite > 0)
            texto = texto.left(limite);
        valores.emplace_back(columna, texto);
    }
    return valores;
}
