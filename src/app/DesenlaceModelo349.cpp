#include "app/DesenlaceModelo349.h"

#include <QStringList>

namespace {

// The first day of the return's period on the invoice's side. (A function:
// the upgrade's statement lists are built during static initialisation.)
QString inicioPeriodo()
{
    return QStringLiteral("(CASE WHEN LIVA.SOPOR_REPER_LIVA = \"S\" THEN M.FECHADESDESOPOR_349 "
                                             "ELSE M.FECHADESDEREPER_349 END)");
}

// What a base line BIVA of the invoice LIVA must be to stand behind an
// operator line of key K of return M, by key. The period starts at the
// return's range of each side.
QString condicionOperador(const QString &k)
{
    return QStringLiteral(
               "(BIVA.DEDUCIBLESN_BIVA = 1) AND (BIVA.CLASEIVA_BIVA = 5) AND ("
               "((%1 = \"A\") AND (LIVA.SOPOR_REPER_LIVA = \"S\") AND (BIVA.IMPORTEIVA_BIVA <> 0) "
               "AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")) OR "
               "((%1 = \"I\") AND (LIVA.SOPOR_REPER_LIVA = \"S\") AND (BIVA.IMPORTEIVA_BIVA <> 0) "
               "AND (BIVA.BIEN_O_SERVICIO_BIVA IS DISTINCT FROM \"B\")) OR "
               "((%1 = \"T\") AND (LIVA.SOPOR_REPER_LIVA = \"S\") AND (BIVA.IMPORTEIVA_BIVA = 0)) OR "
               "((%1 = \"E\") AND (LIVA.SOPOR_REPER_LIVA = \"R\") AND (BIVA.IMPORTEIVA_BIVA = 0) "
               "AND (BIVA.BASEIMPONIBLE_BIVA <> 0) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")) OR "
               "((%1 = \"S\") AND (LIVA.SOPOR_REPER_LIVA = \"R\") AND (BIVA.IMPORTEIVA_BIVA = 0) "
               "AND (BIVA.BASEIMPONIBLE_BIVA <> 0) AND (BIVA.BIEN_O_SERVICIO_BIVA IS DISTINCT FROM \"B\"))) "
               "AND ((%2 IS NULL) OR (LIVA.FECHAFACTURA_LIVA >= %2))")
        .arg(k, inicioPeriodo());
}

QString condicionRectificacion(const QString &k)
{
    return QStringLiteral(
               "(BIVA.DEDUCIBLESN_BIVA = 1) AND (BIVA.CLASEIVA_BIVA = 5) AND (BIVA.BASEIMPONIBLE_BIVA < 0) AND ("
               "((%1 = \"A\") AND (LIVA.SOPOR_REPER_LIVA = \"S\") AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")) OR "
               "((%1 = \"I\") AND (LIVA.SOPOR_REPER_LIVA = \"S\") "
               "AND (BIVA.BIEN_O_SERVICIO_BIVA IS DISTINCT FROM \"B\")) OR "
               "((%1 = \"E\") AND (LIVA.SOPOR_REPER_LIVA = \"R\") AND (BIVA.IMPORTEIVA_BIVA = 0) "
               "AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")) OR "
               "((%1 = \"S\") AND (LIVA.SOPOR_REPER_LIVA = \"R\") AND (BIVA.IMPORTEIVA_BIVA = 0) "
               "AND (BIVA.BIEN_O_SERVICIO_BIVA IS DISTINCT FROM \"B\"))) "
               "AND (LIVA.FECHAFACTURA_LIVA < %2)")
        .arg(k, inicioPeriodo());
}

// Whether the invoice LIVA is of the operator of line L: the columns the
// loading groups an operator's invoices by (country, EU id, name; the key
// goes by the line's conditions). Empty text and NULL are the same, as the
// lines store empty text as NULL.
QString mismoOperador(const QString &l)
{
    return QStringLiteral("(COALESCE(%1.NIF_OPE_INTRACOMUNITARTIO_349, \"\") = "
                          "COALESCE(LIVA.NUM_IDENT_PAIS_RESI_LIVA, \"\")) "
                          "AND (COALESCE(%1.CODIGO_PAIS_349, \"\") = COALESCE(LIVA.CODIGOPAIS_LIVA, \"\")) "
                          "AND (COALESCE(%1.NOMBRE_RAZONSOC_OPE_INTRA_349, \"\") = COALESCE(LIVA.NOMBRE_LIVA, \"\"))")
        .arg(l);
}

struct Tabla {
    const char *nombre;
    const char *clave;
    QString (*condicion)(const QString &);
};

const Tabla operadores{"OPE_INTRACOMUNITARIAS_MOD_349", "IDOPE_INTRACOMUNITARIAS_MOD_349", condicionOperador};
const Tabla rectificaciones{"RECTIFICA_PERI_ANTE_MOD_349", "IDRECTIFICA_PERI_ANTE_MOD_349", condicionRectificacion};

// Whether a line X of the table, other than the deleted one, stands for the
// invoice as well.
QString otraLinea(const Tabla &t, const Tabla &borrada)
{
    const QString nombre = QString::fromLatin1(t.nombre);
    QString distinta;
    if (&t == &borrada)
        distinta = QStringLiteral(" AND (X.%1 <> OLD.%1)").arg(QString::fromLatin1(t.clave));
    return QStringLiteral("    AND NOT EXISTS (SELECT 1 FROM %1 X\n"
                          "      JOIN MODELO_349 M ON (M.IDMODELO_349 = X.ID_MODELO_349)\n"
                          "      JOIN BASESLIBROIVA BIVA ON (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA)\n"
                          "      WHERE (X.ID_MODELO_349 = OLD.ID_MODELO_349)%2\n"
                          "      AND %3\n"
                          "      AND %4)")
        .arg(nombre, distinta, mismoOperador(QStringLiteral("X")),
             t.condicion(QStringLiteral("X.CLAVE_OPERACION_349")));
}

QString trigger(const QString &nombre, const Tabla &t)
{
    QStringList sql;
    sql << QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2").arg(nombre, QString::fromLatin1(t.nombre))
        << QStringLiteral("ACTIVE BEFORE DELETE POSITION 0") << QStringLiteral("AS") << QStringLiteral("BEGIN")
        << QStringLiteral("  UPDATE LIBROIVA LIVA SET ID_MODELO349_LIVA = NULL")
        << QStringLiteral("  WHERE (LIVA.ID_MODELO349_LIVA = OLD.ID_MODELO_349)")
        << QStringLiteral("    AND ") + mismoOperador(QStringLiteral("OLD"))
        << QStringLiteral("    AND EXISTS (SELECT 1 FROM BASESLIBROIVA BIVA\n"
                          "      JOIN MODELO_349 M ON (M.IDMODELO_349 = OLD.ID_MODELO_349)\n"
                          "      WHERE (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA)\n"
                          "      AND %1)")
               .arg(t.condicion(QStringLiteral("OLD.CLAVE_OPERACION_349")))
        << otraLinea(operadores, t) << otraLinea(rectificaciones, t) + QLatin1Char(';') << QStringLiteral("END");
    return sql.join(QLatin1Char('\n'));
}

} // namespace

QString TriggerDesenlaceOperadores349()
{
    return trigger(QStringLiteral("TROPE_INTRACOM_MOD349_3"), operadores);
}

QString TriggerDesenlaceRectificaciones349()
{
    return trigger(QStringLiteral("TRRECTIFICAPERIANTEMOD349_3"), rectificaciones);
}
