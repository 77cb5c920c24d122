/*
 * Refuses, before the XML filing file is written, a return whose page-1 data that file cannot
 * carry as it stands. comprobarSustitutiva runs first, so a substitute mark without the earlier
 * return's number is reported ahead of any box that FaltaXmlModelo390 finds missing. Each refusal
 * is thrown as RechazoModelo390 and names the box to fill or empty.
 */
#include "modelo390/engine/ComprobacionXmlModelo390.h"

#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390.h"

namespace {

// An amount counts as filled only when it is not zero, and a text only when something other than
// whitespace is left, so an amount of 0 reads as an empty box.
bool conValor(const DatosFicheroModelo390 &Filas, const CatalogoCasillas &Catalogo, const ClaveCasilla &Clave)
{
    if (LlevaImporte(Catalogo.casilla(Clave).tipo))
        return Filas.Importe(Catalogo, Clave) != 0;
    return !Filas.Texto(Catalogo, Clave).trimmed().isEmpty();
}

void comprobarSustitutiva(const DatosFicheroModelo390 &Filas, const CatalogoCasillas &Catalogo)
{
    const ClaveCasilla anterior{1, QStringLiteral("2_NUM_JUSTIFI_ANTER")};
    // With the earlier number present neither mark can be refused, so the marks are not read at
    // all.
    if (conValor(Filas, Catalogo, anterior))
        return;
    const struct {
        const char *casilla;
        const char *marca;
    } marcas[] = {{"2_DECLA_SUSTITUTIVA", "Declaración sustitutiva"},
                  {"2_DECLA_SUSTITUTIVA_RECT", "Declaración sustitutiva por rectificación de cuotas"}};
    for (const auto &m : marcas) {
        // Only a text equal to "X" counts as marked, and the first marked box in the table is the
        // one named.
        if (Filas.Texto(Catalogo, {1, QString::fromLatin1(m.casilla)}) != QLatin1String("X"))
            continue;
        throw RechazoModelo390(QStringLiteral("%1 está vacía: la marca \"%2\" se presenta con el número de la "
                                              "declaración anterior. Escríbalo o quite la marca.")
                                   .arg(NombreCasillaModelo390(anterior), QString::fromUtf8(m.marca))
                                   .toStdString());
    }
}

} // namespace

void ComprobarXmlModelo390(const DatosFicheroModelo390 &Filas, const CatalogoCasillas &Catalogo)
{
    comprobarSustitutiva(Filas, Catalogo);
    if (const std::optional<FaltaXml> f = FaltaXmlModelo390(Filas, Catalogo)) {
        QString falta = NombreCasillaModelo390(f->falta);
        // The missing box's name is lower-cased at its first letter because it falls mid-sentence.
        falta[0] = falta[0].toLower();
        throw RechazoModelo390(QStringLiteral("%1 no se presenta sin %2, que está vacía: rellene esta o vacíe la "
                                              "primera.")
                                   .arg(NombreCasillaModelo390(f->figura), falta)
                                   .toStdString());
    }
}
