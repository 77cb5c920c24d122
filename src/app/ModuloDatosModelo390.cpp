/*
 * Sets up the seven pages of the Modelo 390, each a dataset over its own table, together with the
 * helper queries that the return's filling reads. The constructor fixes each page's SELECT and
 * delete statements, its commit behaviour and its hooks. setSesionModelo390 must bind the
 * session's connection and transaction before anything opens. DefinirCamposModelo390 then reads a
 * page's columns once and builds its fields and its insert, update and refresh statements from
 * them. On pages 2, 3, 4, 6 and 7, amount fields are typed and shown through textoImporte and
 * importeSetText.
 */
#include "app/ModuloDatosModelo390.h"

#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "app/ModuloSesion.h"
#include "app/Varios.h"
#include "components/qvCampo.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/firebird/Statement.h"
#include "platform/sqldataset/SqlDataSet.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Table of a page, e.g. 3 gives "MODELO390_P3"; the number is not range-checked here.
QString tabla(int pagina)
{
    return QStringLiteral("MODELO390_P%1").arg(pagina);
}

// Every amount of pages 2 to 7 shows as the form prints it, grouped by
// thousands with two decimals ("1.234,56"), and a box holding 0 or nothing
// shows empty. The box is edited in the same text, so leaving it unchanged
// reads back the value it showed.
// An amount as its display descriptor says (the mask SetqvCampo built from
// the company's decimals), or its plain number where the descriptor's
// display is off (boxes 651 and 652); 0 and NULL show as empty.
QString textoImporte(const ds::Field &Campo, const TqvCampo *Descriptor)
{
    // Zero and NULL look the same on screen, and importeSetText stores an empty text as NULL.
    if (Campo.isNull() || Campo.asFloat() == 0.0)
        return QString();
    // Without a descriptor, or with its GetText off, an empty mask is passed, so the number is
    // formatted without the descriptor's mask.
    const bool conMascara = Descriptor && Descriptor->GetText;
    return FormatearNumero(conMascara ? Descriptor->MascaraVisualizacion : QString(), Campo.asFloat());
}

// The box a page's column stores: "P2_01_390" is box 01 of page 2.
QString casilla(const QString &Columna)
{
    // Built once and shared. The middle group takes everything between the first "_" and the final
    // "_digits", so "P4_651_390" gives page 4, box "651". A name that does not match is passed
    // whole with page 0.
    static const QRegularExpression caja(QStringLiteral("^P(\\d)_(.+)_[0-9]+$"));
    const QRegularExpressionMatch m = caja.match(Columna);
    return m.hasMatch() ? NombreCasilla(m.captured(1).toInt(), m.captured(2)) : NombreCasilla(0, Columna);
}

// An emptied box holds nothing (NULL); a text that is no amount of the
// company is refused and the box keeps its value.
void importeSetText(ds::Field &Sender, const QString &Text)
{
    // A text of only spaces also counts as emptied.
    if (Text.trimmed().isEmpty()) {
        Sender.clear();
        return;
    }
    QString rechazo;
    // The box name from casilla labels the check, and the refusal text LeerImporteTecleado fills
    // in becomes the exception's message.
    const std::optional<double> valor = LeerImporteTecleado(casilla(Sender.fieldName()), Text, Decimales, rechazo);
    if (!valor)
        throw ds::ValorNoAdmitido(rechazo);
    Sender.setAsFloat(*valor);
}

} // namespace

// m_paginas and m_fuentes are indexed by page minus one, so their order must follow the page
// numbers.
TDatosModelo390::TDatosModelo390()
    : m_paginas{&tModelo390_P1, &tModelo390_P2, &tModelo390_P3, &tModelo390_P4,
                &tModelo390_P5, &tModelo390_P6, &tModelo390_P7},
      m_fuentes{&dsModelo390_P1, &dsModelo390_P2, &dsModelo390_P3, &dsModelo390_P4,
                &dsModelo390_P5, &dsModelo390_P6, &dsModelo390_P7}
{
    for (int p = 1; p <= 7; ++p) {
        TqvIBDataSet &pagina = *m_paginas[p - 1];
        pagina.setObjectName(QStringLiteral("tModelo390_P%1").arg(p));
        // The columns are not known yet; DefinirCamposModelo390 reads them from this statement.
        pagina.setSql(QStringLiteral("SELECT * FROM %1 ").arg(tabla(p)));
        // No key: every statement acts on the whole table, which holds one row.
        pagina.setDeleteSql(QStringLiteral("delete from %1").arg(tabla(p)));
        // Each post and delete commits; scrolling does not.
        pagina.setForcedRefresh(true);
        pagina.CommitOnPost = true;
        pagina.CommitOnDelete = true;
        pagina.CommitOnScroll = false;
        pagina.ControlTransacciones = true;
        pagina.AvisoCommit = false;
        pagina.ControlAuditoria = false;
        pagina.IdUsuarioActivo = -1;
        m_fuentes[p - 1]->setObjectName(QStringLiteral("dsModelo390_P%1").arg(p));
        m_fuentes[p - 1]->setDataSet(&pagina);
    }

    // Page 1 stamps creation and modification data; pages 2 to 7 share a hook that zero-fills new
    // rows.
    tModelo390_P1.onNewRecord = [this](ds::DataSet &d) { tModelo390_P1NewRecord(d); };
    tModelo390_P1.onAfterEdit = [this](ds::DataSet &d) { tModelo390_P1AfterEdit(d); };
    for (TqvIBDataSet *pagina : {&tModelo390_P2, &tModelo390_P3, &tModelo390_P4, &tModelo390_P5, &tModelo390_P6,
                                 &tModelo390_P7})
        pagina->onNewRecord = [this](ds::DataSet &d) { tModelo390_P2NewRecord(d); };
    // Descriptors are rebuilt before every open, so they follow the current decimals. Pages 1 and
    // 5 get none.
    tModelo390_P2.onBeforeOpen = [this](ds::DataSet &) { SetqvCamposModelo390_P2(); };
    tModelo390_P3.onBeforeOpen = [this](ds::DataSet &) { SetqvCamposModelo390_P3(); };
    tModelo390_P4.onBeforeOpen = [this](ds::DataSet &) { SetqvCamposModelo390_P4(); };
    tModelo390_P6.onBeforeOpen = [this](ds::DataSet &) { SetqvCamposModelo390_P6(); };
    tModelo390_P7.onBeforeOpen = [this](ds::DataSet &) { SetqvCamposModelo390_P7(); };

    qConsultas.setObjectName(QStringLiteral("qConsultas"));
    qSujetoPasivo.setObjectName(QStringLiteral("qSujetoPasivo"));
    ConsultasRECC.setObjectName(QStringLiteral("ConsultasRECC"));
    qSujetoPasivoRECC.setObjectName(QStringLiteral("qSujetoPasivoRECC"));
    qActividades.setObjectName(QStringLiteral("qActividades"));
    // Only qActividades has a fixed statement; the other queries get theirs when they are used.
    qActividades.setSql(QStringList{
        QStringLiteral("SELECT"),
        QStringLiteral("IDACTIVIDAD_ACT, CLAVEACTIVIDAD_ACT, ACTIVIDAD_ACT, EPIGRAFE_ACT, EPIGRAFE_IAE_ACT,"),
        QStringLiteral("DIVISION_ACT, AGRUPACION_ACT, GRUPO_ACT"),
        QStringLiteral("FROM ACTIVIDADESEMPRESA"),
    });
    dsActividades.setObjectName(QStringLiteral("dsActividades"));
    dsActividades.setDataSet(&qActividades);
}

// Empresas may be null; tModelo390_P1NewRecord checks it before reading.
void TDatosModelo390::setSesionModelo390(TDatosSesion &sesion, ds::DataSet *Empresas)
{
    for (TqvIBDataSet *pagina : m_paginas) {
        pagina->setDatabase(&sesion.BaseDatos);
        pagina->setTransaction(&sesion.IBTransaccion);
    }
    for (TqvIBQuery *consulta : {&qConsultas, &qSujetoPasivo, &ConsultasRECC, &qSujetoPasivoRECC, &qActividades}) {
        consulta->setDatabase(&sesion.BaseDatos);
        consulta->setTransaction(&sesion.IBTransaccion);
    }
    m_empresas = Empresas;
}

// Runs once per page: a page that already has fields is left as it is. Pagina must be one of the
// seven pages, since its number comes from its position in m_paginas.
void TDatosModelo390::DefinirCamposModelo390(TqvIBDataSet &Pagina)
{
    if (Pagina.fieldCount() > 0)
        return;
    const int numero = int(std::find(m_paginas.begin(), m_paginas.end(), &Pagina) - m_paginas.begin()) + 1;
    // The SELECT is only prepared, never executed, to learn its columns and their types.
    fb::Statement descripcion(Pagina.database(), Pagina.transaction());
    descripcion.setSql(Pagina.sql().join(QLatin1Char('\n')));
    descripcion.prepare();

    QStringList columnas;
    for (const fb::Column &columna : descripcion.columns()) {
        const ds::FieldDef def = ds::fieldDefOf(columna);
        ds::Field &campo = Pagina.addField(def.name, def.type, def.size);
        // Pages 2 to 7 show their amounts as the form prints them; page 5 is
        // never shown.
        if (numero != 1 && numero != 5 && def.type == ds::FieldType::Float) {
            // The descriptor is looked up at each display, so descriptors set later in
            // onBeforeOpen still apply. The lambda holds a reference to Pagina, so the page must
            // outlive its fields.
            campo.onGetText = [&Pagina](ds::Field &Sender, QString &Text, bool) {
                Text = textoImporte(Sender, Pagina.GetqvCampo(&Sender));
            };
            campo.onSetText = importeSetText;
        }
        columnas << def.name;
    }
    descripcion.unprepare();

    // For columns A and B this gives "insert into MODELO390_P2 (A, B) values (:A, :B)" and an
    // update "set A = :A, B = :B" with no WHERE, which acts on the table's single row.
    QStringList parametros, asignaciones;
    for (const QString &c : columnas) {
        parametros << QLatin1Char(':') + c;
        asignaciones << QStringLiteral("  %1 = :%1").arg(c);
    }
    const QString t = tabla(numero);
    Pagina.setInsertSql(QStringLiteral("insert into %1\n  (%2)\nvalues\n  (%3)")
                            .arg(t, columnas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
    Pagina.setModifySql(QStringLiteral("update %1\nset\n%2").arg(t, asignaciones.join(QStringLiteral(",\n"))));
    Pagina.setRefreshSql(QStringLiteral("Select \n  %1\nfrom %2 ").arg(columnas.join(QStringLiteral(",\n  ")), t));
}

TqvIBDataSet &TDatosModelo390::PaginaModelo390(int Pagina)
{
    // Numbers outside 1 to 7 throw std::out_of_range from at().
    return *m_paginas.at(Pagina - 1);
}

ds::DataSource &TDatosModelo390::FuentePaginaModelo390(int Pagina)
{
    return *m_fuentes.at(Pagina - 1);
}

void TDatosModelo390::tModelo390_P1NewRecord(ds::DataSet &DataSet)
{
    // One timestamp is read so that the creation date and the P1_4_PJ date match.
    const QDateTime ahora = QDateTime::currentDateTime();
    DataSet.fieldByName(QStringLiteral("P1_FECHAALTA_390")).setAsDateTime(ahora);
    DataSet.fieldByName(QStringLiteral("P1_4_PJ_FECHA_390")).setAsDateTime(ahora);
    DataSet.fieldByName(QStringLiteral("P1_USUARIOALTA_390")).setAsInteger(UsuarioActivo);
    // A new return starts in state "B".
    DataSet.fieldByName(QStringLiteral("P1_ESTADO_390")).setAsString(QStringLiteral("B"));
    // The cash-basis mark is "X" only when a company record is bound, open and has a nonzero flag;
    // otherwise it is NULL.
    const bool criterioCaja =
        m_empresas && m_empresas->active() &&
        m_empresas->fieldByName(QStringLiteral("REGIMENCRITERIOCAJASN_EMP")).asInteger() != 0;
    DataSet.fieldByName(QStringLiteral("P1_1_REG_ESP_CRITERIOCAJA_390"))
        .setValue(criterioCaja ? QVariant(QStringLiteral("X")) : QVariant());
    DataSet.fieldByName(QStringLiteral("P1_1_DESTIN_CRITERIOCAJA_390")).clear();
}

void TDatosModelo390::tModelo390_P1AfterEdit(ds::DataSet &DataSet)
{
    // Every edit of page 1 updates the modification stamp and user.
    DataSet.fieldByName(QStringLiteral("P1_FECHAMODIFICACION_390")).setAsDateTime(QDateTime::currentDateTime());
    DataSet.fieldByName(QStringLiteral("P1_USUARIOMODIFICACION_390")).setAsInteger(UsuarioActivo);
}

void TDatosModelo390::tModelo390_P2NewRecord(ds::DataSet &DataSet)
{
    // Only data fields are set: floats to 0.0 and integers to 0, while strings and dates stay
    // empty. The zeros then show as empty boxes.
    for (ds::Field *campo : DataSet.fields()) {
        if (campo->fieldKind() != ds::FieldKind::Data)
            continue;
        if (campo->dataType() == ds::FieldType::Float)
            campo->setAsFloat(0.0);
        else if (campo->dataType() == ds::FieldType::Integer || campo->dataType() == ds::FieldType::SmallInt)
            campo->setAsInteger(0);
    }
}

bool TDatosModelo390::HayEntradasLibroCaja()
{
    // The query is closed before its SQL is replaced and closed again after the read, leaving it
    // free for its next use.
    ConsultasRECC.close();
    ConsultasRECC.setSql(QStringList{QStringLiteral("SELECT COUNT(*) CONTADOR FROM LIBROCAJA LCAJA"),
                                     QStringLiteral("WHERE (LCAJA.SOPOR_REPER_LCAJA = \"S\")")});
    ConsultasRECC.open();
    // True when at least one cash-book row has SOPOR_REPER_LCAJA equal to "S".
    const bool hay = ConsultasRECC.fieldByName(QStringLiteral("CONTADOR")).asInteger() != 0;
    ConsultasRECC.close();
    return hay;
}

void TDatosModelo390::SetqvCamposImportes(TqvIBDataSet &Pagina, const QStringList &Excepto)
{
    // Only float fields get a descriptor, and names in Excepto are skipped whatever their case.
    for (ds::Field *campo : Pagina.fields()) {
        if (campo->dataType() != ds::FieldType::Float || Excepto.contains(campo->fieldName(), Qt::CaseInsensitive))
            continue;
        Pagina.SetqvCampo(campo, qvTipoImporte, qvNoCambiarNivelAcceso, QStringLiteral("*"), 1.0, Decimales, true,
                          QString(), QString(), true);
    }
}

void TDatosModelo390::SetqvCamposModelo390_P2()
{
    SetqvCamposImportes(tModelo390_P2);
}

void TDatosModelo390::SetqvCamposModelo390_P3()
{
    SetqvCamposImportes(tModelo390_P3);
}

void TDatosModelo390::SetqvCamposModelo390_P4()
{
    // Boxes 651 and 652 keep the descriptors of the first open: plain numbers.
    SetqvCamposImportes(tModelo390_P4, {QStringLiteral("P4_651_390"), QStringLiteral("P4_652_390")});
}

void TDatosModelo390::SetqvCamposModelo390_P6()
{
    SetqvCamposImportes(tModelo390_P6);
}

void TDatosModelo390::SetqvCamposModelo390_P7()
{
    SetqvCamposImportes(tModelo390_P7);
}
