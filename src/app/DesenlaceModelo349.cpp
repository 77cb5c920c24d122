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

// The columns of a line that say which operator and key it stands for:
// those the user sees and edits, or those the line was stored with first
// (kept by a trigger whatever is edited later).
struct Identidad {
    const char *nif;
    const char *pais;
    const char *nombre;
    const char *clave;
};

const Identidad actual{"NIF_OPE_INTRACOMUNITARTIO_349", "CODIGO_PAIS_349", "NOMBRE_RAZONSOC_OPE_INTRA_349",
                       "CLAVE_OPERACION_349"};
const Identidad origen{"NIF_ORIGEN_349", "PAIS_ORIGEN_349", "NOMBRE_ORIGEN_349", "CLAVE_ORIGEN_349"};

const Identidad &identidad(ColumnasDesenlace349 columnas)
{
    return columnas == ColumnasDesenlace349::Origen ? origen : actual;
}

// Whether the invoice LIVA is of the operator of line L: the columns the
// loading groups an operator's invoices by (country, EU id, name; the key
// goes by the line's conditions). Empty text and NULL are the same, as the
// lines store empty text as NULL.
QString mismoOperador(const QString &l, const Identidad &c)
{
    return QStringLiteral("(COALESCE(%1.%2, \"\") = "
                          "COALESCE(LIVA.NUM_IDENT_PAIS_RESI_LIVA, \"\")) "
                          "AND (COALESCE(%1.%3, \"\") = COALESCE(LIVA.CODIGOPAIS_LIVA, \"\")) "
                          "AND (COALESCE(%1.%4, \"\") = COALESCE(LIVA.NOMBRE_LIVA, \"\"))")
        .arg(l, QLatin1String(c.nif), QLatin1String(c.pais), QLatin1String(c.nombre));
}

QString clave(const QString &l, const Identidad &c)
{
    return l + QLatin1Char('.') + QLatin1String(c.clave);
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
QString otraLinea(const Tabla &t, const Tabla &borrada, const Identidad &c)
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
        .arg(nombre, distinta, mismoOperador(QStringLiteral("X"), c), t.condicion(clave(QStringLiteral("X"), c)));
}

QString trigger(const QString &nombre, const Tabla &t, const Identidad &c)
{
    QStringList sql;
    sql << QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2").arg(nombre, QString::fromLatin1(t.nombre))
        << QStringLiteral("ACTIVE BEFORE DELETE POSITION 0") << QStringLiteral("AS") << QStringLiteral("BEGIN")
        << QStringLiteral("  UPDATE LIBROIVA LIVA SET ID_MODELO349_LIVA = NULL")
        << QStringLiteral("  WHERE (LIVA.ID_MODELO349_LIVA = OLD.ID_MODELO_349)")
        << QStringLiteral("    AND ") + mismoOperador(QStringLiteral("OLD"), c)
        << QStringLiteral("    AND EXISTS (SELECT 1 FROM BASESLIBROIVA BIVA\n"
                          "      JOIN MODELO_349 M ON (M.IDMODELO_349 = OLD.ID_MODELO_349)\n"
                          "      WHERE (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA)\n"
                          "      AND %1)")
               .arg(t.condicion(clave(QStringLiteral("OLD"), c)))
        << otraLinea(operadores, t, c) << otraLinea(rectificaciones, t, c) + QLatin1Char(';')
        << QStringLiteral("END");
    return sql.join(QLatin1Char('\n'));
}

} // namespace

QString TriggerDesenlaceOperadores349(ColumnasDesenlace349 Columnas)
{
    return trigger(QStringLiteral("TROPE_INTRACOM_MOD349_3"), operadores, identidad(Columnas));
}

QString TriggerDesenlaceRectificaciones349(ColumnasDesenlace349 Columnas)
{
    return trigger(QStringLiteral("TRRECTIFICAPERIANTEMOD349_3"), rectificaciones, identidad(Columnas));
}

QStringList ColumnasOrigen349()
{
    QStringList sql;
    for (const Tabla *t : {&operadores, &rectificaciones}) {
        const QString tabla = QString::fromLatin1(t->nombre);
        for (const char *columna : {"NIF_ORIGEN_349 TQVNIF20", "PAIS_ORIGEN_349 TQVCODIGO2",
                                    "NOMBRE_ORIGEN_349 TQVNOMBRE", "CLAVE_ORIGEN_349 TQVESTADO1"})
            sql << QStringLiteral("ALTER TABLE %1 ADD %2").arg(tabla, QLatin1String(columna));
    }
    return sql;
}

QStringList IdentidadOrigen349()
{
    QStringList sql;
    for (const Tabla *t : {&operadores, &rectificaciones}) {
        const QString tabla = QString::fromLatin1(t->nombre);
        // Lines stored before: what they show now is all that is known.
        sql << QStringLiteral("UPDATE %1 SET NIF_ORIGEN_349 = NIF_OPE_INTRACOMUNITARTIO_349, "
                              "PAIS_ORIGEN_349 = CODIGO_PAIS_349, NOMBRE_ORIGEN_349 = NOMBRE_RAZONSOC_OPE_INTRA_349, "
                              "CLAVE_ORIGEN_349 = CLAVE_OPERACION_349")
                   .arg(tabla);
    }
    const QString cuerpo = QStringLiteral(
        "ACTIVE BEFORE INSERT OR UPDATE POSITION 1\n"
        "AS\n"
        "BEGIN\n"
        "  IF (INSERTING) THEN\n"
        "  BEGIN\n"
        "    NEW.NIF_ORIGEN_349 = NEW.NIF_OPE_INTRACOMUNITARTIO_349;\n"
        "    NEW.PAIS_ORIGEN_349 = NEW.CODIGO_PAIS_349;\n"
        "    NEW.NOMBRE_ORIGEN_349 = NEW.NOMBRE_RAZONSOC_OPE_INTRA_349;\n"
        "    NEW.CLAVE_ORIGEN_349 = NEW.CLAVE_OPERACION_349;\n"
        "  END\n"
        "  ELSE\n"
        "  BEGIN\n"
        "    NEW.NIF_ORIGEN_349 = OLD.NIF_ORIGEN_349;\n"
        "    NEW.PAIS_ORIGEN_349 = OLD.PAIS_ORIGEN_349;\n"
        "    NEW.NOMBRE_ORIGEN_349 = OLD.NOMBRE_ORIGEN_349;\n"
        "    NEW.CLAVE_ORIGEN_349 = OLD.CLAVE_ORIGEN_349;\n"
        "  END\n"
        "END");
    sql << QStringLiteral("CREATE OR ALTER TRIGGER TROPE_INTRACOM_MOD349_4 FOR OPE_INTRACOMUNITARIAS_MOD_349\n") + cuerpo
        << QStringLiteral("CREATE OR ALTER TRIGGER TRRECTIFICAPERIANTEMOD349_4 FOR RECTIFICA_PERI_ANTE_MOD_349\n") +
               cuerpo;
    return sql;
}
