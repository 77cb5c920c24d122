#include "modelo390/engine/ComprobacionXmlModelo390.h"

#include "app/AvisosImporte.h"
#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"

namespace {

// Each pro-rata row of page 7: its CNAE, then its amounts, type and
// percentage.
const char *const FilasProrrata[5][5] = {{"114", "115", "116", "117", "118"},
                                         {"119", "120", "121", "122", "123"},
                                         {"124", "125", "126", "127", "128"},
                                         {"129", "130", "131", "132", "133"},
                                         {"134", "135", "136", "137", "138"}};

bool conValor(const DatosFicheroModelo390 &Filas, const CatalogoCasillas &Catalogo, const ClaveCasilla &Clave)
{
    if (LlevaImporte(Catalogo.casilla(Clave).tipo))
        return Filas.Importe(Catalogo, Clave) != 0;
    return !Filas.Texto(Catalogo, Clave).trimmed().isEmpty();
}

void comprobarProrratas(const DatosFicheroModelo390 &Filas, const CatalogoCasillas &Catalogo)
{
    for (const auto &fila : FilasProrrata) {
        const ClaveCasilla codigo{7, QString::fromLatin1(fila[0])};
        if (conValor(Filas, Catalogo, codigo))
            continue;
        for (int p = 1; p < 5; ++p) {
            const ClaveCasilla casilla{7, QString::fromLatin1(fila[p])};
            if (!conValor(Filas, Catalogo, casilla))
                continue;
            throw RechazoModelo390(QStringLiteral("%1 no se presenta sin el CNAE de su actividad (casilla %2): "
                                                  "escriba el CNAE o deje la casilla vacía.")
                                       .arg(NombreCasilla(casilla.pagina, casilla.casilla), codigo.casilla)
                                       .toStdString());
        }
    }
}

void comprobarSustitutiva(const DatosFicheroModelo390 &Filas, const CatalogoCasillas &Catalogo)
{
    const ClaveCasilla anterior{1, QStringLiteral("2_NUM_JUSTIFI_ANTER")};
    if (conValor(Filas, Catalogo, anterior))
        return;
    const struct {
        const char *casilla;
        const char *marca;
    } marcas[] = {{"2_DECLA_SUSTITUTIVA", "Declaración sustitutiva"},
                  {"2_DECLA_SUSTITUTIVA_RECT", "Declaración sustitutiva por rectificación de cuotas"}};
    for (const auto &m : marcas) {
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
    comprobarProrratas(Filas, Catalogo);
}
