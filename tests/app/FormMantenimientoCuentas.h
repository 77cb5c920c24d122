/*
 * A maintenance window over the CUENTASAUXILIARES table, built on TFormMantenimiento for the tests
 * of that base. It has two datasets. qCuentas is a read-only list query sorted by code; it feeds
 * the list page through dsCuentasQuery. tCuentas is an editable dataset with its own insert,
 * modify, delete and refresh statements; it feeds the record page's edit boxes through dsCuentas.
 * The constructor sets up both datasets before it hands their data sources, key names and focus
 * targets to the base's fields. It then opens both datasets and shows the sort label.
 * cambiosDeControl counts the base's CambioControl calls so the tests can check them.
 */
#pragma once

// A small list/record window over the auxiliary accounts, for the tests of
// the maintenance window's base.
#include "app/qvForm.h"
#include "components/qvDBGrid.h"
#include "components/qvDBEdit.h"
#include "components/qvIBDataSet.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>

class TFormMantenimientoCuentas : public TFormMantenimiento {
    Q_OBJECT
public:
    // Name of the key field. It serves as the base's main id, as its filter id and as the field
    // the generator fills, and the tests read the current record of either dataset through it.
    static inline const QString Clave = QStringLiteral("IDCUENTASAUXILIARES_CTA");

    TFormMantenimientoCuentas(fb::Database &db, fb::Transaction &tr, QWidget *parent = nullptr)
        : TFormMantenimiento(parent)
    {
        setWindowTitle(QStringLiteral("  Cuentas Auxiliares"));
        LabelTituloLista->setText(QStringLiteral("Lista de Cuentas Auxiliares"));
        LabelTituloFicha->setText(QStringLiteral("Ficha de la Cuenta Auxiliar"));
        // One column list shared by the list query and every statement of tCuentas, so both
        // datasets expose the same fields in the same order.
        const QString columnas =
            QStringLiteral("IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA, INICIALDEBE_CTA, INICIALHABER_CTA");

        qCuentas.setDatabase(&db);
        qCuentas.setTransaction(&tr);
        qCuentas.setObjectName(QStringLiteral("qCuentas"));
        // The SQL is kept as separate lines, and the ORDER BY goes last because the sort label is
        // read from the query's last line (the SortLabelReadsTheLastLineOfTheListQuery test swaps
        // only that line). The WHERE leaves out keys of 0 and below.
        qCuentas.setSql(QStringList{QStringLiteral("SELECT ") + columnas, QStringLiteral("FROM CUENTASAUXILIARES"),
                                    QStringLiteral("WHERE (CUENTASAUXILIARES.IDCUENTASAUXILIARES_CTA > 0)"),
                                    QStringLiteral("ORDER BY CUENTASAUXILIARES.CODIGO_CTA ASC")});
        // The list is only browsed; every change goes through tCuentas, whose commits reach the
        // list when ProcedureAbrirqvQuery reopens it.
        qCuentas.setReadOnly(true);
        // The list shows, sorts and asks by these titles, as the program's own lists do.
        qCuentas.addField(Clave, ds::FieldType::Integer).setDisplayLabel(QStringLiteral("Identificador"));
        qCuentas.addField(QStringLiteral("CODIGO_CTA"), ds::FieldType::String, 12)
            .setDisplayLabel(QStringLiteral("C\u00F3digo"));
        qCuentas.addField(QStringLiteral("NOMBRE_CTA"), ds::FieldType::String, 50)
            .setDisplayLabel(QStringLiteral("Nombre"));
        qCuentas.addField(QStringLiteral("INICIALDEBE_CTA"), ds::FieldType::Float)
            .setDisplayLabel(QStringLiteral("Inicial Debe"));
        qCuentas.addField(QStringLiteral("INICIALHABER_CTA"), ds::FieldType::Float)
            .setDisplayLabel(QStringLiteral("Inicial Haber"));

        tCuentas.setDatabase(&db);
        tCuentas.setTransaction(&tr);
        tCuentas.setSql(
            QStringLiteral("SELECT %1 FROM CUENTASAUXILIARES ORDER BY IDCUENTASAUXILIARES_CTA").arg(columnas));
        tCuentas.setInsertSql(QStringLiteral(
            "INSERT INTO CUENTASAUXILIARES (%1) VALUES (:IDCUENTASAUXILIARES_CTA, :CODIGO_CTA, "
            ":NOMBRE_CTA, :INICIALDEBE_CTA, :INICIALHABER_CTA)").arg(columnas));
        // The update may change the key itself, matching the row by its OLD_ value; setting record
        // 2's key to 3 clashes with the existing row 3 and the update fails, which the
        // failed-close test relies on.
        tCuentas.setModifySql(QStringLiteral(
            "UPDATE CUENTASAUXILIARES SET IDCUENTASAUXILIARES_CTA = :IDCUENTASAUXILIARES_CTA, "
            "CODIGO_CTA = :CODIGO_CTA, NOMBRE_CTA = :NOMBRE_CTA, INICIALDEBE_CTA = :INICIALDEBE_CTA, "
            "INICIALHABER_CTA = :INICIALHABER_CTA "
            "WHERE IDCUENTASAUXILIARES_CTA = :OLD_IDCUENTASAUXILIARES_CTA"));
        tCuentas.setDeleteSql(QStringLiteral(
            "DELETE FROM CUENTASAUXILIARES WHERE IDCUENTASAUXILIARES_CTA = :OLD_IDCUENTASAUXILIARES_CTA"));
        tCuentas.setRefreshSql(QStringLiteral(
            "SELECT %1 FROM CUENTASAUXILIARES WHERE IDCUENTASAUXILIARES_CTA = :IDCUENTASAUXILIARES_CTA").arg(columnas));
        // New records take their key from GENIDCUENTASAUXILIARES; the fixture sets it to 10, so
        // the first insert gets a key above 10.
        tCuentas.generatorField().field = Clave;
        tCuentas.generatorField().generator = QStringLiteral("GENIDCUENTASAUXILIARES");
        // Each post and each delete is committed at once, so a second connection sees the change
        // without waiting for the window to close.
        tCuentas.ControlTransacciones = true;
        tCuentas.CommitOnPost = true;
        tCuentas.CommitOnDelete = true;

        // The list page works on dsCuentasQuery and the record page on dsCuentas; the navigator is
        // expected to switch between the two with the page.
        dsCuentasQuery.setDataSet(&qCuentas);
        dsCuentas.setDataSet(&tCuentas);

        // The fields go into their own widget inside PanelDatos; each label's & letter gives an
        // Alt accelerator that moves the focus to its box.
        auto *campos = new QWidget(PanelDatos);
        auto *formulario = new QFormLayout(campos);
        EditCodigo = nuevoEdit(campos, formulario, QStringLiteral("&C\u00F3digo:"), QStringLiteral("CODIGO_CTA"));
        EditNombre = nuevoEdit(campos, formulario, QStringLiteral("&Nombre:"), QStringLiteral("NOMBRE_CTA"));
        EditDebe = nuevoEdit(campos, formulario, QStringLiteral("Inicial D&ebe:"), QStringLiteral("INICIALDEBE_CTA"));
        EditHaber =
            nuevoEdit(campos, formulario, QStringLiteral("Inicial &Haber:"), QStringLiteral("INICIALHABER_CTA"));
        PanelDatos->layout()->addWidget(campos);
        // PanelDatos's layout is taken to be a box layout here, so a stretch after the fields
        // keeps them at the top of the page.
        static_cast<QBoxLayout *>(PanelDatos->layout())->addStretch(1);

        DataSourceqvQuery = &dsCuentasQuery;
        DataSourceqvTable = &dsCuentas;
        IdPrincipal = Clave;
        IdFiltroPrincipal = Clave;
        DataSetFiltroPrincipal = &tCuentas;
        ControlFocoLista = qvDBGridLista;
        ControlFocoFicha = EditCodigo;
        // The base calls this to re-read the list; closing and then opening makes the query run
        // again, so committed inserts, edits and deletes show up.
        ProcedureAbrirqvQuery = [this]() {
            qCuentas.close();
            qCuentas.open();
        };
        FicheroAyuda = QStringLiteral("CuentasAuxiliares.htm");
        AlineamientoFormulario = fcfaClient;
        // 1 is the list-page mode; the tests expect 0 once the record page is shown and 1 again
        // back on the list.
        ModoMantenimiento = 1;

        // Both datasets are opened before MostrarOrdenacion, which fills the sort label from the
        // open list query's ORDER BY line.
        tCuentas.open();
        qCuentas.open();
        MostrarOrdenacion(&qCuentas);
    }

    // The base's ConfirmarCambios(false) runs in the destructor body, while the member datasets
    // still exist; members are destroyed only after the body returns.
    ~TFormMantenimientoCuentas() override { ConfirmarCambios(false); }

    TqvIBQuery qCuentas;
    TqvIBDataSet tCuentas;
    ds::DataSource dsCuentasQuery;
    ds::DataSource dsCuentas;
    TqvDBEdit *EditCodigo;
    TqvDBEdit *EditNombre;
    TqvDBEdit *EditDebe;
    TqvDBEdit *EditHaber;

    // Raised only by the CambioControl override below; the path tests expect exactly one call over
    // a round trip from the list page to the record page and back.
    int cambiosDeControl = 0;
    void CambioControl(QObject *) override { ++cambiosDeControl; }

private:
    // Builds a data-aware box bound to dsCuentas and the given field, named "Edit" plus the field
    // (for example "EditCODIGO_CTA"). It adds the box to the form layout with a label whose buddy
    // is the box, so that label's accelerator focuses it.
    TqvDBEdit *nuevoEdit(QWidget *parent, QFormLayout *formulario, const QString &etiqueta, const QString &campo)
    {
        auto *edit = new TqvDBEdit(parent);
        edit->setObjectName(QStringLiteral("Edit") + campo);
        edit->setDataSource(&dsCuentas);
        edit->setDataField(campo);
        auto *label = new QLabel(etiqueta, parent);
        label->setBuddy(edit);
        formulario->addRow(label, edit);
        return edit;
    }
};
