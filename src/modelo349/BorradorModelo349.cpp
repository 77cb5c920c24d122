/*
 * Prepares and prints the Modelo 349 draft. The preparation reopens the return's query on the
 * current header, stores the user and the page total in the selection record, and then picks form
 * type 349. Printing runs that preparation before the dialog opens, and names the attachment after
 * the header's tax id, year and period.
 */
#include "modelo349/BorradorModelo349.h"

#include "app/ModuloDatos.h"
#include "app/Varios.h"
#include "platform/dataset/Field.h"
#include "printing/ImprimirFormulario.h"
#include "printing/ModuloDatosInformes.h"

#include <QRegularExpression>

int PaginasBorrador349(int Operadores, int Rectificaciones)
{
    const auto paginas = [](int lineas) {
        // Each kind of line is rounded up to whole pages, and a kind with no lines takes no page:
        // 14 operator lines take (14+12)/13 = 2 pages and 3 rectifications take 1, so the draft
        // has 1+2+1 = 4.
        return lineas <= 0 ? 0 : (lineas + LineasPaginaBorrador349 - 1) / LineasPaginaBorrador349;
    };
    return 1 + paginas(Operadores) + paginas(Rectificaciones);
}

void PrepararBorrador349(TDatosModelo349 &Datos, TDatosInformes &Informes)
{
    TqvIBQuery &q = Datos.qModelo349;
    q.close();
    q.paramByName(QStringLiteral("IDMODELO349"))
        .setValue(Datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).value());
    q.open();

    const int paginas =
        PaginasBorrador349(Datos.tOpeIntracomunitarias349.recordCount(), Datos.tRectificacionesAnteriores349.recordCount());
    ds::DataSet &rx = Informes.RxDatosSeleccion;
    // An existing selection record is edited in place; an inactive or empty set gets a record
    // appended.
    if (rx.active() && !rx.isEmpty()) {
        rx.edit();
    } else {
        if (!rx.active())
            rx.open();
        rx.append();
    }
    rx.fieldByName(QStringLiteral("Usuario")).setAsString(NombreUsuario);
    rx.fieldByName(QStringLiteral("TotalPaginas")).setAsInteger(paginas);
    rx.post();

    Informes.PrepararTipoFormulario(349);
}

QString NombreAdjuntoBorrador349(const QString &Nif, const QString &Ejercicio, const QString &Periodo)
{
    // Letters and digits only, so the name stays a plain name in its folder.
    const auto limpio = [](QString texto) { return texto.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))); };
    return QStringLiteral("Modelo349_%1_%2_%3").arg(limpio(Nif), limpio(Ejercicio), limpio(Periodo));
}

void ImprimirBorrador349(TDatos &Datos, TDatosInformes &Informes, QWidget *parent)
{
    PrepararBorrador349(Datos, Informes);
    TFormImprimirFormulario dialogo(Datos, Informes, parent);
    dialogo.TipoFormulario1 = 349;
    const auto campo = [&](const char *nombre) { return Datos.tModelo349.fieldByName(QLatin1String(nombre)).asString(); };
    dialogo.NombreArchivo = NombreAdjuntoBorrador349(campo("NIF_349"), campo("EJERCICIO_349"), campo("PERIODO_349"));
    dialogo.Mostrar();
}
