// A new return's page 1 from the company record: the copies as the table
// gives them, for a natural person and for an entity.
#include "modelo390/engine/CopiaEmpresaPagina1.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

QMap<QString, QVariant> copiar(bool entidad, std::vector<std::pair<QString, QString>> *noCopiados = nullptr)
{
    const QMap<QString, QString> empresa = {
        {"DNI_EMP", "b12345678"},
        {"TELEFONO1_EMP", "963 123 456 789"},
        {"REPRESENTANTE_TELEFONO1_EMP", "+34 600-11-22-33"},
        {"HACIENDA_DELEGACION_EMP", "Notaría de Valencia número 3"},
        {"CODIGOPOSTAL_EMP", "46001"},
        {"DOMICILIO_NUMERO_EMP", " 12 "},
        {"DOMICILIO_PISO_EMP", ""},
        {"PFISICA_NOMBRE", "maría josé de los ángeles"},
        {"PFISICA_APELLIDOS", "garcía"},
        {"REPRESENTANTE_MUNICIPIO_EMP", "san vicente del raspeig y alrededores"},
        {"NOMBREFISCAL_EMP", "quesos del turia, s.l."},
        {"REPRESENTANTE_NOMBREFISCAL_EMP", "Fernández de la Torre, María"},
        {"HACIENDA_ADMINISTRACION_EMP", "valencia"},
    };
    QMap<QString, QVariant> valores;
    // The boxes' limits as the window gives them (what the file's fields hold).
    const QMap<QString, int> limites = {
        {"P1_4_PF_REPRE_TELEFONO_390", 9}, {"P1_4_PJ_NOTARIA_1_390", 12}, {"P1_1_NUMERO_390", 1}};
    for (const auto &[columna, valor] :
         ValoresCopiaEmpresa(
             CopiasEmpresaModelo390(), [&](const QString &c) { return empresa.value(c); }, entidad,
             [&](const QString &c) { return limites.value(c); }, noCopiados))
        valores.insert(columna, valor);
    return valores;
}

TEST(CopiaEmpresaPagina1, EachColumnTakesItsCompanyValueCutAndUpperCasedAsTheTableSays)
{
    struct Caso {
        bool entidad;
        const char *columna;
        QVariant esperado; // invalid: not copied
    };
    const Caso casos[] = {
        {false, "P1_1_NIF_390", QStringLiteral("B12345678")},
        // A telephone is its nine digits without the country prefix, or
        // nothing: never the first nine of another number.
        {false, "P1_1_TELEFONO_390", QString()},
        {false, "P1_4_PF_REPRE_TELEFONO_390", QStringLiteral("600112233")},
        // A text is cut to what its box files; a number is no text.
        {true, "P1_4_PJ_NOTARIA_1_390", QStringLiteral("Notaría de V")},
        {false, "P1_1_NUMERO_390", 12},
        {false, "P1_1_PROVINCIA_190", QStringLiteral("46")},
        {false, "P1_1_PISO_390", 0},
        // Only a to z are upper-cased; the name is cut to 20.
        {false, "P1_1_NOMBRE_RAZONSOCIAL_390", QStringLiteral("MARíA JOSé DE LOS áN")},
        {false, "P1_4_PF_REPRE_MUNICIPIO_390", QStringLiteral("SAN VICENTE DEL RASP")},
        {false, "P1_4_PJ_PP_NOMBRE_1_390", QVariant()},
        {true, "P1_1_NOMBRE_RAZONSOCIAL_390", QStringLiteral("QUESOS DEL TURIA, S.L.")},
        {true, "P1_4_PJ_PP_NOMBRE_1_390", QStringLiteral("Fernández de la")},
        {true, "P1_4_PJ_PROVINCIA_390", QStringLiteral("VALENCIA")},
        {true, "P1_1_APELLIDO1_390", QVariant()},
        {true, "P1_1_NIF_390", QStringLiteral("B12345678")},
    };
    const QMap<QString, QVariant> persona = copiar(false), entidad = copiar(true);
    for (const Caso &c : casos) {
        const QMap<QString, QVariant> &valores = c.entidad ? entidad : persona;
        SCOPED_TRACE(std::string(c.columna) + (c.entidad ? " (entity)" : " (person)"));
        if (!c.esperado.isValid()) {
            EXPECT_FALSE(valores.contains(QString::fromLatin1(c.columna)));
            continue;
        }
        EXPECT_EQ(valores.value(QString::fromLatin1(c.columna)), c.esperado);
    }
    // The telephone not copied is told, with the company's text.
    std::vector<std::pair<QString, QString>> noCopiados;
    copiar(false, &noCopiados);
    EXPECT_EQ(noCopiados, (std::vector<std::pair<QString, QString>>{
                              {QStringLiteral("P1_1_TELEFONO_390"), QStringLiteral("963 123 456 789")}}));
}

} // namespace
