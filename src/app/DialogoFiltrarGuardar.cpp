// Saving the filter of the filter dialog as a saved filter: a new one, or
// the change of the one loaded into the dialog.
#include "app/DialogoFiltrar.h"

#include "app/DialogoAviso.h"
#include "app/ErrorBaseDatos.h"
#include "app/FiltrosGuardados.h"
#include "app/InsertarFiltroQuery.h"
#include "app/ModuloDatos.h"
#include "app/Varios.h"
#include "components/qvDBEditLookupSrc.h"
#include "components/qvDBGrid.h"
#include "components/qvIBDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/SilentAbort.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kNoGuardado = QStringLiteral("\t\n\t\nNo se guard\u00F3 el filtro de busqueda.");
const QString kSigueEditando =
    QStringLiteral("\t\n\t\nEl filtro no se ha guardado todav\u00EDa, porque otro usuario lo cambi\u00F3 "
                   "despu\u00E9s de leerlo esta ventana: siga edit\u00E1ndolo y pulse \u00ABAceptar\u00BB para "
                   "guardarlo.");

QString campoDe(const QString &entrada)
{
    return entrada.section(QLatin1Char('\t'), 0, 0);
}

// The entry of a field in a column list; empty when it has none.
QString entradaDe(const QStringList &columnas, const QString &campo)
{
    for (const QString &entrada : columnas)
        if (campoDe(entrada) == campo)
            return entrada;
    return {};
}

} // namespace

TqvIBDataSet *TFormDialogoFiltrar::filtrosBusquedas()
{
    if (!FiltrosBusquedas && Datos)
        FiltrosBusquedas = &Datos->tFiltrosBusquedas;
    return FiltrosBusquedas;
}

TqvIBDataSet *TFormDialogoFiltrar::filtrosAbiertos()
{
    if (!filtrosBusquedas())
        return nullptr;
    if (!FiltrosBusquedas->active()) {
        try {
            FiltrosBusquedas->open();
        } catch (const fb::Error &e) {
            try {
                ErrorBaseDatos(e);
            } catch (const ui::SilentAbort &) {
            }
            return nullptr;
        }
    }
    return FiltrosBusquedas;
}

QStringList TFormDialogoFiltrar::entradasColumnas() const
{
    // Each filterable field with the grid's own entry for it: the one it
    // shows now (its width as the user left it), else its initial one.
    const QStringList actuales = m_grid ? m_grid->Selected() : QStringList();
    const QStringList *iniciales = m_grid ? m_grid->ListaInicialColumnas() : nullptr;
    QStringList entradas;
    for (int i = 0; i < m_nombres.size(); ++i) {
        QString entrada = entradaDe(actuales, m_nombres.at(i));
        if (entrada.isEmpty() && iniciales)
            entrada = entradaDe(*iniciales, m_nombres.at(i));
        if (!entrada.isEmpty())
            entradas << entrada;
    }
    return entradas;
}

void TFormDialogoFiltrar::prepararDialogoGuardar(TFormInsertarFiltro &dialogo, const QStringList &orden,
                                                 const QStringList &columnas, bool nuevo)
{
    dialogo.IntroducirColumnasDisonibles(entradasColumnas(), orden, columnas, nuevo);
}

int TFormDialogoFiltrar::mostrarDialogoGuardar(TFormInsertarFiltro &dialogo)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("TFormInsertarFiltro");
    request.caption = dialogo.windowTitle();
    request.dialog = &dialogo;
    request.run = [&dialogo]() { return dialogo.exec(); };
    return ui::showDialog(request);
}

FiltroGuardado TFormDialogoFiltrar::filtroGuardado(const TFormInsertarFiltro &dialogo)
{
    FiltroGuardado filtro;
    filtro.Nombre = dialogo.EditNombre->text();
    filtro.Observaciones = dialogo.MemoObservaciones->toPlainText();
    filtro.Privado = dialogo.CheckBoxPrivado->isChecked();
    filtro.Defecto = dialogo.CheckBoxActivo->isChecked();
    filtro.NombreQuery = m_nombreLista;
    filtro.CamposSeleccionados = m_filtro.Entradas;
    filtro.ClausulaWhere = m_filtro.ClausulaWhere;
    filtro.CamposOrdenacion = CamposOrdenacion = dialogo.ValoresVisualizoOrden();
    filtro.ColumnasGrid = dialogo.ColumnasGridVisualizar;
    return filtro;
}

bool TFormDialogoFiltrar::Guardar()
{
    if (m_filtro.Entradas.isEmpty()) {
        Aviso(QStringLiteral("\t\n\t\nNo se puede almacenar el filtro vacio."));
        return false;
    }
    return NuevoFiltro ? GuardarFiltroNuevo() : GuardarFiltroActual();
}

bool TFormDialogoFiltrar::GuardarFiltroNuevo()
{
    TFormInsertarFiltro dialogo(this);
    dialogo.EditNombre->setText(qvDBEditLookupNombreFiltro->text());
    prepararDialogoGuardar(dialogo, {}, {}, true);
    if (mostrarDialogoGuardar(dialogo) != QDialog::Accepted) {
        Aviso(kNoGuardado);
        return false;
    }
    TqvIBDataSet *filtros = filtrosAbiertos();
    if (!filtros)
        return false;
    const FiltroGuardado filtro = filtroGuardado(dialogo);
    if (!InsercionFiltroBusqueda(*filtros, filtro))
        return false;
    // What was just stored is the loaded filter from now on.
    NumeroFiltro = filtros->fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger();
    NuevoFiltro = false;
    BotonGuardar->setText(QStringLiteral("Cambiar"));
    mostrarGuardado(*filtros);
    return true;
}

void TFormDialogoFiltrar::mostrarNombreGuardado(TqvIBDataSet &filtros)
{
    try {
        fb::Statement leer(filtros.database(), filtros.transaction());
        leer.setSql(QStringLiteral("SELECT NOMBREFILTRO FROM FILTROSBUSQUEDAS WHERE IDFILTROSBUSQUEDAS = :ID"));
        leer.setParam(QStringLiteral("ID"), NumeroFiltro);
        leer.execute();
        if (!leer.rows().empty())
            qvDBEditLookupNombreFiltro->setText(leer.rows().front().value(0).toString());
    } catch (const fb::Error &) {
        // Unread, it keeps the name this window read.
    }
}

void TFormDialogoFiltrar::mostrarGuardado(TqvIBDataSet &filtros)
{
    // The row as the shared dataset read it back after the write: what the
    // next save compares with, so that only what the user changes then is
    // written.
    if (!filtros.active() || !filtros.locate(QStringLiteral("IDFILTROSBUSQUEDAS"), NumeroFiltro))
        return;
    qvDBEditLookupNombreFiltro->setText(filtros.fieldByName(QStringLiteral("NOMBREFILTRO")).asString());
    m_filtro.Entradas = LineasTexto(filtros.fieldByName(QStringLiteral("CAMPOSSELECCIONADOS")).asString());
    m_filtro.ClausulaWhere = LineasTexto(filtros.fieldByName(QStringLiteral("CLAUSULAWHERE")).asString());
    CamposOrdenacion = LineasTexto(filtros.fieldByName(QStringLiteral("CAMPOSORDENACION")).asString());
    ColumnasGrid = LineasTexto(filtros.fieldByName(QStringLiteral("COLUMNASGRIDVISUALIZAR")).asString());
    mostrarLista();
}

bool TFormDialogoFiltrar::GuardarFiltroActual()
{
    TqvIBDataSet *filtros = filtrosAbiertos();
    if (!filtros)
        return false;
    if (!filtros->locate(QStringLiteral("IDFILTROSBUSQUEDAS"), NumeroFiltro)) {
        Aviso(QStringLiteral("\t\n\t\nError al localizar el filtro."));
        return false;
    }
    if (filtros->fieldByName(QStringLiteral("USUARIOALTA")).asInteger() != UsuarioActivo) {
        // Only its creator changes a saved filter; the others keep their
        // work as a filter of their own.
        Aviso(QStringLiteral("\t\n\t\nEl filtro es de otro usuario y s\u00F3lo \u00E9l puede cambiarlo: "
                             "se guardar\u00E1 como un filtro nuevo."));
        return GuardarFiltroNuevo();
    }
    const QStringList orden = LineasTexto(filtros->fieldByName(QStringLiteral("CAMPOSORDENACION")).asString());
    CamposOrdenacion = orden;
    TFormInsertarFiltro dialogo(this);
    dialogo.EditNombre->setText(qvDBEditLookupNombreFiltro->text());
    dialogo.MemoObservaciones->setPlainText(filtros->fieldByName(QStringLiteral("OBSERVACIONES")).asString());
    dialogo.CheckBoxPrivado->setChecked(filtros->fieldByName(QStringLiteral("PRIVADO")).asInteger() == 1);
    dialogo.CheckBoxActivo->setChecked(filtros->fieldByName(QStringLiteral("FILTRODEFECTO")).asInteger() == 1);
    const QStringList columnas =
        LineasTexto(filtros->fieldByName(QStringLiteral("COLUMNASGRIDVISUALIZAR")).asString());
    prepararDialogoGuardar(dialogo, orden, columnas, false);
    bool huboCambioAjeno = false;
    for (;;) {
        if (mostrarDialogoGuardar(dialogo) != QDialog::Accepted) {
            // Cancelled once told of another user's change: nothing of this
            // user's is stored, and "Filtro Actual" names the filter as it
            // is stored now. The dataset keeps the row as this window read
            // it, so the next save meets that change again and asks.
            if (huboCambioAjeno)
                mostrarNombreGuardado(*filtros);
            Aviso(kNoGuardado);
            return false;
        }
        const FiltroGuardado filtro = filtroGuardado(dialogo);
        bool sigueEditando = false, descartado = false;
        if (ModificacionFiltroBusqueda(*filtros, filtro, &sigueEditando, &descartado)) {
            // Stored (over another user's change, only what this user
            // changed): "Filtro Actual" and the lines show it as stored.
            filtros->refresh();
            mostrarGuardado(*filtros);
            return true;
        }
        // Dropped for another user's change: the filter as stored now.
        if (descartado)
            mostrarGuardado(*filtros);
        if (!sigueEditando)
            return false;
        // Another user changed the filter meanwhile and the user goes on
        // editing it: the save dialog comes back with what was typed.
        huboCambioAjeno = true;
        Aviso(kSigueEditando);
    }
}
